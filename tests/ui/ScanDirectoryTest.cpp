// Directory scan: the attribute rule, sorting by character codes, the 255-file limit, masks
// matching case-insensitively, and the empty-list texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui/DirEntries.h"

namespace {

namespace fs = std::filesystem;

// Each test scans a real directory of its own. In a result, entry 0 of `items` is the text for an
// empty list and the names follow from 1 to `count`.
class ScanDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("vorlin_scan_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run under the same name may have left, as stray files would
        // appear in the scan. A missing directory is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The scan takes the path with its closing slash.
        prefix = dir.string() + "/";
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, so the file is written and closed when the statement ends and is
    // there for the scan.
    void File(const std::string& name) { std::ofstream(dir / name) << "x"; }
    void Dir(const std::string& name) { fs::create_directories(dir / name); }
    // Leaves out entry 0. With a count of 0 the result is empty.
    static std::vector<std::string> Names(const DirEntries& e) {
        return std::vector<std::string>(e.items->begin() + 1, e.items->begin() + 1 + e.count);
    }

    fs::path dir;
    std::string prefix;
};

TEST_F(ScanDirectoryTest, FilesSortByCharacterCodesWithCapitalsFirstAndPrefixesBeforeLongerNames) {
    for (const char* n : {"b.3d", "a.3d", "B.3D", "ab.3d", "ab", "A.3d", "_x", "Zed"}) File(n);
    // The mask "*.*" also takes names without a dot, such as "ab" and "Zed". The underscore has
    // code 95, between the capitals and the small letters, which puts "_x" in the middle.
    const DirEntries e = ScanDirectory(prefix, "*.*", kScanFiles);
    EXPECT_EQ(Names(e),
              (std::vector<std::string>{"A.3d", "B.3D", "Zed", "_x", "a.3d", "ab", "ab.3d", "b.3d"}));
    EXPECT_EQ((*e.items)[0], "No files");
}

TEST_F(ScanDirectoryTest, MasksMatchWithoutRegardToCase) {
    for (const char* n : {"cube.3d", "BALL.3D", "notes.txt", "Cube.3ds"}) File(n);
    // The mask has to fit the whole name, so "Cube.3ds" stays out. Names come back in their own
    // spelling, and that spelling decides the order.
    EXPECT_EQ(Names(ScanDirectory(prefix, "*.3D", kScanFiles)),
              (std::vector<std::string>{"BALL.3D", "cube.3d"}));
    EXPECT_EQ(Names(ScanDirectory(prefix, "CUBE.*", kScanFiles)),
              (std::vector<std::string>{"Cube.3ds", "cube.3d"}));
}

TEST_F(ScanDirectoryTest, DirectoryScanListsOnlyPlainDirectoriesWithDotAndDotDot) {
    File("file.3d");
    Dir("sub");
    Dir("Alpha");
    Dir(".hidden");
    const DirEntries e = ScanDirectory(prefix, "*.*", kScanDirectories);
    EXPECT_EQ(Names(e), (std::vector<std::string>{".", "..", "Alpha", "sub"}));
    // Entry 0 is filled in even when names were found, and its wording depends on the kind of
    // scan.
    EXPECT_EQ((*e.items)[0], "No dirs");
}

TEST_F(ScanDirectoryTest, FileScanListsEverythingButPlainDirectories) {
    File("file.3d");
    File(".profile");
    Dir("sub");
    Dir(".git");
    // A hidden directory's attributes are not exactly those of a directory, so it counts as a
    // file, as the scan's rule has it.
    EXPECT_EQ(Names(ScanDirectory(prefix, "*.*", kScanFiles)),
              (std::vector<std::string>{".git", ".profile", "file.3d"}));
}

TEST_F(ScanDirectoryTest, FileScanKeepsTheFirst255Names) {
    // The files are made in descending order, and f255 to f299 must be the ones dropped. The limit
    // therefore goes by sorted order, not by the order in which files were made.
    for (int i = 299; i >= 0; --i) {
        char name[16];
        // Three digits with leading zeros make the order by characters the same as the order by
        // number.
        std::snprintf(name, sizeof name, "f%03d.3d", i);
        File(name);
    }
    const DirEntries e = ScanDirectory(prefix, "*.3d", kScanFiles);
    ASSERT_EQ(e.count, 255);
    EXPECT_EQ(e.items->size(), 256u);
    EXPECT_EQ((*e.items)[1], "f000.3d");
    EXPECT_EQ((*e.items)[255], "f254.3d");
    EXPECT_TRUE(std::is_sorted(e.items->begin() + 1, e.items->end()));
}

TEST_F(ScanDirectoryTest, NothingMatchingGivesOnlyTheEmptyListText) {
    File("a.txt");
    const DirEntries e = ScanDirectory(prefix, "*.3d", kScanFiles);
    EXPECT_EQ(e.count, 0);
    ASSERT_EQ(e.items->size(), 1u);
    EXPECT_EQ((*e.items)[0], "No files");
    // A directory that does not exist gives an empty list like one without matches, and no
    // exception.
    const DirEntries missing = ScanDirectory(prefix + "nowhere/", "*.*", kScanDirectories);
    EXPECT_EQ(missing.count, 0);
}

TEST_F(ScanDirectoryTest, LongNamesAreKeptWhole) {
    // 203 characters, still within the 255 bytes that common Unix file systems allow for a name.
    const std::string longName = std::string(200, 'n') + ".3d";
    File(longName);
    const DirEntries e = ScanDirectory(prefix, "*.3d", kScanFiles);
    ASSERT_EQ(e.count, 1);
    EXPECT_EQ((*e.items)[1], longName);
}

TEST(SortEntries, ExchangeSortOrdersByUnsignedCharacterCodesAndLeavesEntryZero) {
    // The code 0xE9 is 233 unsigned but negative as a signed char, which would put that name
    // before the letters. The empty name comes first and the two equal ones both stay.
    ListItems items{"empty", "b", "\xE9t\xE9", "a", "B", "", "a"};
    // The count leaves out entry 0: seven items, six to sort.
    SortEntries(items, 6);
    EXPECT_EQ(items, (ListItems{"empty", "", "B", "a", "a", "b", "\xE9t\xE9"}));
    ListItems many{"x"};
    // These are compared as text, so "10" comes before "2" and the result is not in numeric order.
    for (int i = 3000; i > 0; --i) many.push_back(std::to_string(i));
    SortEntries(many, 3000);
    EXPECT_TRUE(std::is_sorted(many.begin() + 1, many.end()));
    EXPECT_EQ(many[0], "x");
}

}  // namespace
