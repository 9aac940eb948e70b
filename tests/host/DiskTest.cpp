/*
 * Tests the host's disk services against a real directory tree, with mixed-case names that are
 * asked for in other spellings. DiskTest builds a new tree under the temporary directory for each
 * test and removes it afterwards; Find turns a FindFirst and FindNext search into a list that can
 * be compared whole. The tests follow a name from mask matching and path lookup to opening,
 * creating, reading and writing a file. The DiskServices tests need no tree and cover free memory,
 * the program path and the console key wait. Many of the expected results rest on a case-sensitive
 * file system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/Backend.h"
#include "host/Disk.h"
#include "host/Headless.h"

namespace {

// A fresh directory per test with a few files and directories in mixed case.
class DiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::headless::ResetHost();
        // mkdtemp replaces the six X characters in place, so the string must be writable; it then
        // holds the real directory name.
        std::string pattern = ::testing::TempDir() + "vorlin-disk-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Write("Cube.3d", "cube");
        Write("sphere.3D", "sphere!");
        Write("readme", "no extension");
        Write("notes.txt", "");
        Write(".hidden.3d", "h");
        ASSERT_EQ(mkdir((root_ + "/Models").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((root_ + "/fonts.dir").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((root_ + "/.cache").c_str(), 0755), 0);
        Write("Models/Teapot.OBJ", "v 0 0 0\n");
        // Some tests change the working directory, which belongs to the whole process, so it is
        // noted here and put back in TearDown.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedDirectory_ = cwd;
    }
    void TearDown() override {
        // Leave the tree before deleting it, since a test may have made it the current directory.
        ASSERT_EQ(chdir(savedDirectory_.c_str()), 0);
        // The single quotes keep a temporary path with spaces together as one argument.
        std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Writes through the standard library and not through host::File, so the tree does not depend
    // on the code under test. The stream closes on return, and the text is on disk for the next
    // step.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream file(root_ + "/" + name, std::ios::binary);
        file << text;
    }
    // Entries keep the order in which the search delivers them, so comparing with a list also
    // checks the sorting. A failed FindFirst gives an empty list.
    std::vector<std::pair<std::string, int>> Find(const std::string& mask, uint8_t attributes) {
        std::vector<std::pair<std::string, int>> names;
        host::FindSearch search;
        host::FoundEntry entry;
        for (bool more = host::FindFirst(root_ + "/" + mask, attributes, search, entry); more;
             more = host::FindNext(search, entry))
            names.emplace_back(entry.name, entry.attributes);
        return names;
    }
    std::string root_;
    std::string savedDirectory_;
};

using Found = std::vector<std::pair<std::string, int>>;

TEST_F(DiskTest, FindListsFilesAndAsksForDirectoriesAndHiddenEntries) {
    // Attribute 0 asks for plain files only. Capitals sort before small letters, as in a byte-wise
    // comparison, which puts Cube.3d first.
    EXPECT_EQ(Find("*.*", 0x00),
              (Found{{"Cube.3d", 0x20}, {"notes.txt", 0x20}, {"readme", 0x20}, {"sphere.3D", 0x20}}));
    // 10h adds directories to the files, with the entries for the directory itself and its parent,
    // but still leaves out names that begin with a dot.
    EXPECT_EQ(Find("*.*", 0x10), (Found{{".", 0x10},
                                        {"..", 0x10},
                                        {"Cube.3d", 0x20},
                                        {"Models", 0x10},
                                        {"fonts.dir", 0x10},
                                        {"notes.txt", 0x20},
                                        {"readme", 0x20},
                                        {"sphere.3D", 0x20}}));
    // The wider attribute set adds .cache and .hidden.3d to the eight entries above, making ten.
    Found all = Find("*.*", 0x3F);
    EXPECT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0], (std::pair<std::string, int>{".", 0x10}));
    // 12h is the directory bit 10h with the hidden bit 02h; the hidden file below has 20h with
    // 02h.
    EXPECT_EQ(all[2], (std::pair<std::string, int>{".cache", 0x12}));
    EXPECT_EQ(all[3], (std::pair<std::string, int>{".hidden.3d", 0x22}));
}

TEST_F(DiskTest, MasksMatchCaseInsensitively) {
    EXPECT_EQ(Find("*.3d", 0x00), (Found{{"Cube.3d", 0x20}, {"sphere.3D", 0x20}}));
    EXPECT_EQ(Find("*.3D", 0x00), (Found{{"Cube.3d", 0x20}, {"sphere.3D", 0x20}}));
    EXPECT_EQ(Find("CUBE.3D", 0x00), (Found{{"Cube.3d", 0x20}}));
    EXPECT_EQ(Find("s?here.*", 0x00), (Found{{"sphere.3D", 0x20}}));
    EXPECT_EQ(Find("*.chr", 0x00), Found{});
}

TEST(MaskMatching, FollowsTheDosRules) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // Some rows need care when the matcher changes: a mask ending in .* also accepts a name
    // without a dot, ? needs a character to stand for, and * may match nothing. For abab against
    // *ab the matcher must not settle on the first ab.
    const Case cases[] = {
        {"readme", "*.*", true},
        {"a.b.c", "*.*", true},
        {"x.3d", "*.3d", true},
        {"x.3ds", "*.3d", false},
        {"my.model.3d", "*.3d", true},
        {"readme", "readme.*", true},
        {"readme.txt", "readme.*", true},
        {"readme", "read", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"ABC.PCX", "*.pcx", true},
        {"abc", "*", true},
        {"", "*", true},
        {"a.chr", "*.chr*", true},
        {"abab", "*ab", true},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::MatchesMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

TEST_F(DiskTest, FindFailsForAMissingDirectoryAndFindsThroughAnUpperCasedPath) {
    host::FindSearch search;
    host::FoundEntry entry;
    EXPECT_FALSE(host::FindFirst(root_ + "/nowhere/*.*", 0x3F, search, entry));
    // After a failed FindFirst the search must still be usable, and simply has no further entry.
    EXPECT_FALSE(host::FindNext(search, entry));
    // Both the directory and the mask are in the wrong case, while the entry comes back with its
    // spelling on disk.
    ASSERT_TRUE(host::FindFirst(root_ + "/MODELS/*.OBJ", 0x3F, search, entry));
    EXPECT_EQ(entry.name, "Teapot.OBJ");
    // The text written in SetUp is seven characters and a newline.
    EXPECT_EQ(entry.sizeBytes, 8);
    EXPECT_FALSE(host::FindNext(search, entry));
    // A mask alone searches the current directory.
    ASSERT_TRUE(host::ChangeDirectory(root_ + "/models"));
    ASSERT_TRUE(host::FindFirst("*.obj", 0x00, search, entry));
    EXPECT_EQ(entry.name, "Teapot.OBJ");
}

TEST_F(DiskTest, UpperCasedNamesOpenTheFileAsSpeltOnDisk) {
    host::File file;
    ASSERT_TRUE(file.Open(root_ + "/MODELS/TEAPOT.OBJ", host::FileAccess::read));
    // Path gives the spelling found on disk for every part of the path, not the one asked for.
    EXPECT_EQ(file.Path(), root_ + "/Models/Teapot.OBJ");
    EXPECT_EQ(file.Size(), 8);
    EXPECT_TRUE(host::FileExists(root_ + "/CUBE.3D"));
    EXPECT_TRUE(host::FileExists(root_ + "/Cube.3d"));
    // Files and directories are told apart: a directory that exists is not a file.
    EXPECT_FALSE(host::FileExists(root_ + "/MODELS"));
    EXPECT_TRUE(host::DirectoryExists(root_ + "/MODELS"));
    EXPECT_FALSE(host::FileExists(root_ + "/CUBE.3DS"));
    EXPECT_EQ(host::ResolveExistingPath(root_ + "/SPHERE.3d"), root_ + "/sphere.3D");
    // A missing directory in the middle gives an empty result, even though the file name exists
    // one level higher.
    EXPECT_EQ(host::ResolveExistingPath(root_ + "/nothing/CUBE.3D"), "");
}

// Two names that differ only in case: the lookup takes the first in sorted order, whatever order
// the directory lists them in.
TEST_F(DiskTest, ACaseInsensitiveLookupChoosesTheSameOfTwoCaseVariantsEveryTime) {
    Write("SPHERE.3d", "other sphere");
    Write("sPhere.3d", "third sphere");
    // No entry is spelt Sphere.3D, so the first of the three in byte order is taken: a capital S
    // sorts before a small one.
    EXPECT_EQ(host::ResolveExistingPath(root_ + "/Sphere.3D"), root_ + "/SPHERE.3d");
    // An exact spelling wins over sorted order, as SPHERE.3d would come first. The .. stays in the
    // result, and only the spelling of Models is corrected.
    EXPECT_EQ(host::ResolveExistingPath(root_ + "/MODELS/../sphere.3D"), root_ + "/Models/../sphere.3D");
}

// The disk system makes no file whose name is a mask; one that exists is opened and overwritten.
TEST_F(DiskTest, CreateRefusesANewNameWithAWildcardButOverwritesAnExistingOne) {
    for (const char* name : {"*.3D", "cube?.3d", "*"}) {
        host::File file;
        EXPECT_FALSE(file.Create(root_ + "/" + name)) << name;
        EXPECT_FALSE(std::filesystem::exists(root_ + "/" + name)) << name;
    }
    Write("*.txt", "made elsewhere");
    host::File existing;
    // The star is taken as an ordinary character: the file named *.txt is found through its other
    // case, and notes.txt is not touched.
    ASSERT_TRUE(existing.Create(root_ + "/*.TXT"));
    EXPECT_EQ(existing.Path(), root_ + "/*.txt");
    // The text written before is gone, because Create empties an existing file.
    EXPECT_EQ(existing.Size(), 0);
}

TEST_F(DiskTest, CreateKeepsTheSpellingOfANewFileAndOverwritesACaseVariant) {
    host::File created;
    ASSERT_TRUE(created.Create(root_ + "/MODELS/NEW.3D"));
    // Only the directory part is matched to the disk; the new last part keeps the capitals it was
    // given.
    EXPECT_EQ(created.Path(), root_ + "/Models/NEW.3D");
    EXPECT_EQ(created.Write("abc", 3), 3);
    EXPECT_TRUE(created.Close());
    struct stat info;
    // stat looks for the exact name, without the lookup that ignores case.
    EXPECT_EQ(stat((root_ + "/Models/NEW.3D").c_str(), &info), 0);

    host::File overwrite;
    ASSERT_TRUE(overwrite.Create(root_ + "/CUBE.3D"));
    EXPECT_EQ(overwrite.Path(), root_ + "/Cube.3d");
    EXPECT_EQ(overwrite.Size(), 0);  // truncated
    overwrite.Close();
    // No second file in capitals may appear beside Cube.3d.
    EXPECT_NE(stat((root_ + "/CUBE.3D").c_str(), &info), 0);

    host::File nowhere;
    EXPECT_FALSE(nowhere.Create(root_ + "/missing/NEW.3D"));
    // The path ends in a slash, so there is no file name to create.
    EXPECT_FALSE(nowhere.Create(root_ + "/"));
}

TEST_F(DiskTest, ReadWriteSeekAndSizeWorkTogether) {
    host::File file;
    ASSERT_TRUE(file.Create(root_ + "/data.bin"));
    // 70000 bytes is more than 16 bits can count, so a size or position cut to 16 bits would be
    // noticed.
    std::vector<uint8_t> bytes(70000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(file.Write(bytes.data(), static_cast<int64_t>(bytes.size())), 70000);
    EXPECT_EQ(file.Size(), 70000);
    EXPECT_EQ(file.Position(), 70000);
    // Create allows reading as well as writing. Ten bytes are left after this position, so the
    // first read is short and the next one returns 0.
    ASSERT_TRUE(file.Seek(69990));
    uint8_t tail[20];
    EXPECT_EQ(file.Read(tail, 20), 10);  // only ten bytes remain
    EXPECT_EQ(tail[0], bytes[69990]);
    EXPECT_EQ(file.Read(tail, 20), 0);  // end of file
    ASSERT_TRUE(file.Seek(0));
    std::vector<uint8_t> back(70000);
    EXPECT_EQ(file.Read(back.data(), 70000), 70000);
    EXPECT_EQ(back, bytes);
}

TEST_F(DiskTest, FailuresAreReportedInTheResults) {
    host::File file;
    uint8_t byte = 0;
    // Nothing open.
    EXPECT_FALSE(file.IsOpen());
    // Errors give -1, which keeps them apart from the 0 that Read returns at the end of a file.
    EXPECT_EQ(file.Read(&byte, 1), -1);
    EXPECT_EQ(file.Write(&byte, 1), -1);
    EXPECT_FALSE(file.Seek(0));
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Position(), -1);
    EXPECT_FALSE(file.Close());
    // Missing files and directories do not open.
    EXPECT_FALSE(file.Open(root_ + "/missing.3d", host::FileAccess::read));
    EXPECT_FALSE(file.Open(root_ + "/Models", host::FileAccess::read));
    // A file opened for reading refuses writes; one opened for writing refuses reads.
    ASSERT_TRUE(file.Open(root_ + "/sphere.3D", host::FileAccess::read));
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_EQ(file.Read(&byte, -5), -1);
    host::File writer;
    ASSERT_TRUE(writer.Open(root_ + "/notes.txt", host::FileAccess::write));
    EXPECT_EQ(writer.Read(&byte, 1), -1);
    EXPECT_EQ(writer.Write("hello", 5), 5);
    // Moving hands the file over.
    host::File moved = std::move(writer);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    // notes.txt was empty, so the five bytes written before the move are its whole size.
    EXPECT_EQ(moved.Size(), 5);
}

TEST_F(DiskTest, ChangeDirectoryResolvesCaseAndReportsFailure) {
    EXPECT_TRUE(host::ChangeDirectory(root_ + "/MODELS"));
    EXPECT_EQ(host::CurrentDirectory(), root_ + "/Models");
    // Relative paths work too, and this one leads back from Models to the tree's root.
    EXPECT_TRUE(host::ChangeDirectory(".."));
    EXPECT_EQ(host::CurrentDirectory(), root_);
    EXPECT_FALSE(host::ChangeDirectory(root_ + "/nowhere"));
    // A failed change must leave the current directory as it was.
    EXPECT_EQ(host::CurrentDirectory(), root_);
    EXPECT_FALSE(host::ChangeDirectory(root_ + "/readme"));
}

// The setting is read again on each call. 99999999999 does not fit 32 bits and is held at
// INT32_MAX, and a negative value becomes 0.
TEST(DiskServices, FreeMemoryFollowsTheSettingAndIsCapped) {
    setenv("VORLIN_FREE_MEMORY", "123456", 1);
    EXPECT_EQ(host::FreeMemoryBytes(), 123456);
    setenv("VORLIN_FREE_MEMORY", "99999999999", 1);
    EXPECT_EQ(host::FreeMemoryBytes(), INT32_MAX);
    setenv("VORLIN_FREE_MEMORY", "-5", 1);
    EXPECT_EQ(host::FreeMemoryBytes(), 0);
    // Removing the variable brings back the host's own figure and keeps the setting from reaching
    // later tests.
    unsetenv("VORLIN_FREE_MEMORY");
    EXPECT_GT(host::FreeMemoryBytes(), 0);
}

TEST(DiskServices, ProgramPathIsTheRealPathOfTheExecutable) {
    std::string path = host::ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    // This ties the test to the name of its executable; renaming the program means changing the
    // text here.
    EXPECT_NE(path.find("test_host"), std::string::npos);
    EXPECT_EQ(host::GetEnvironment("VORLIN_SURELY_NOT_SET_ANYWHERE"), "");
}

// Runs WaitForConsoleKey with standard input replaced by a pipe holding the given bytes (the
// writing end left open when asked, as a parent process that never writes would) and returns
// what it left unread.
std::string ConsoleWaitLeaves(const std::string& input, bool keepWriterOpen) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // The few bytes fit into the pipe's buffer, so writing before anyone reads does not block.
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // With the writing end closed, a reader gets end of input once the bytes are used up.
    if (!keepWriterOpen) close(fds[1]);
    // Keeps a second descriptor for the real standard input, so that it can be put back for the
    // tests that follow.
    int savedInput = dup(STDIN_FILENO);
    dup2(fds[0], STDIN_FILENO);
    host::WaitForConsoleKey();
    // This must come before the loop below, which reads until end of input and would wait forever
    // while a writer is open.
    if (keepWriterOpen) close(fds[1]);
    std::string rest;
    char buffer[16];
    ssize_t got;
    while ((got = read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
        rest.append(buffer, static_cast<size_t>(got));
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    close(fds[0]);
    return rest;
}

TEST(DiskServices, ConsoleKeyWaitTakesOneByteOrNothingAndNeverHangs) {
    host::headless::ResetHost();
    // One key press takes one byte: x is used up and y stays for the next reader.
    EXPECT_EQ(ConsoleWaitLeaves("xy", false), "y");
    EXPECT_EQ(ConsoleWaitLeaves("", false), "");  // end of input
    EXPECT_EQ(ConsoleWaitLeaves("", true), "");   // open but empty: returns at once
    EXPECT_EQ(ConsoleWaitLeaves("ab", true), "b");
}

}  // namespace
