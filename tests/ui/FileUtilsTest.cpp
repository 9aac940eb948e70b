/*
 * Runs the file helpers against real files: whether a file exists, how the current directory is
 * spelt, and how many entries a scan accepts for a mask and attributes. Each fixture test gets its
 * own directory, built before its body and deleted after it. Some tests change the working
 * directory of the whole process, so it is saved first and put back before the files go. The
 * character search needs no files and is a plain test.
 */
#include "ui/FileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch directory holding two pictures (one spelt in capitals), a text, a hidden file and a
// subdirectory; the current directory is restored afterwards.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = fs::current_path();
        // Process id and test name keep the paths apart when several test processes run at once.
        dir_ = fs::path(::testing::TempDir()) /
               ("vorlin_fileutils_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "sub");
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before a test looks at them.
        for (const char* name : {"a.pcx", "B.PCX", "c.txt", ".hidden"}) std::ofstream(dir_ / name) << "x";
    }
    void TearDown() override {
        fs::current_path(saved_);
        fs::remove_all(dir_);
    }
    std::string Dir() const { return dir_.string() + "/"; }
    fs::path saved_;
    fs::path dir_;
};

TEST_F(FileUtilsTest, FileExistsFindsFilesOnly) {
    EXPECT_TRUE(FileExists(Dir() + "a.pcx"));
    EXPECT_TRUE(FileExists(Dir() + "A.PCX"));  // the file dialog upper-cases what it returns
    EXPECT_FALSE(FileExists(Dir() + "d.pcx"));
    EXPECT_FALSE(FileExists(Dir() + "sub"));
    EXPECT_FALSE(FileExists(""));
    fs::current_path(dir_);
    EXPECT_TRUE(FileExists("c.txt"));
    EXPECT_TRUE(FileExists("sub/../c.txt"));
}

TEST_F(FileUtilsTest, CurrentDirectoryEndsInOneSeparator) {
    fs::current_path(dir_ / "sub");
    // The temporary directory may be reached through a symbolic link, so the expected path is
    // resolved first.
    EXPECT_EQ(CurrentDirectory(), fs::canonical(dir_ / "sub").string() + "/");
    // The root path already ends in its separator, and a second one must not be added.
    fs::current_path("/");
    EXPECT_EQ(CurrentDirectory(), "/");
}

TEST(FileUtils, ContainsChar) {
    struct Case {
        const char* text;
        char ch;
        bool expected;
    } cases[] = {{"*.pcx", '*', true}, {"name.pcx", '*', false}, {"", 'a', false},
                 {"abc", 'c', true},   {"ABC", 'a', false},      {"a?b", '?', true}};
    for (const Case& c : cases) EXPECT_EQ(ContainsChar(c.text, c.ch), c.expected) << c.text << " " << c.ch;
}

TEST_F(FileUtilsTest, CountEntriesCountsWhatTheScanAccepts) {
    struct Case {
        const char* mask;
        uint8_t attributes;
        int expected;
    } cases[] = {
        {"*.pcx", kScanFiles, 2},        // both spellings
        {"*.*", kScanFiles, 4},          // every file, the hidden one too, but no directory
        {"*.*", kScanDirectories, 3},    // ".", ".." and "sub"
        {"*.txt", kScanDirectories, 0},  // files are never directories
        {"s*", kScanDirectories, 1},    {"*.chr", kScanFiles, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountEntries(Dir(), c.mask, c.attributes), c.expected)
            << c.mask << " " << int{c.attributes};
    }
    EXPECT_EQ(CountEntries(Dir() + "missing/", "*.*", kScanFiles), 0);
    fs::current_path(dir_);
    // An empty directory string means the current directory.
    EXPECT_EQ(CountEntries("", "*.pcx", kScanFiles), 2);
}

}  // namespace
