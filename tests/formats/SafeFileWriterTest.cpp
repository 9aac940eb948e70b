// Saving must never leave a short or stale file while the user believes the object is saved.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "FormatTestSupport.h"
#include "formats/FileError.h"
#include "formats/NativeFile.h"
#include "formats/ObjFile.h"
#include "formats/SafeFileWriter.h"

namespace format_tests {
namespace {

// Saves through WriteWholeFile, SafeFileWriter and the format savers into a scratch directory,
// then checks three things: the bytes of the target, the reported error, and the names left in the
// directory. The savers report failure through the global ModelError, so a test that saves more
// than once clears it in between. OtherEntries lists whatever is present beyond the expected
// names, which exposes a forgotten temporary file or a second copy of the target. It does not
// notice an expected name that is missing, so the tests read the target back separately.
class SafeFileWriterTest : public FormatTest {
  protected:
    // Names in the scratch directory other than the given ones (left-over temporary files).
    std::vector<std::string> OtherEntries(std::initializer_list<std::string> known) const {
        // The listing is not recursive: a subdirectory counts as one name and its contents are not
        // looked at.
        std::vector<std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
        }
        return others;
    }
};

TEST_F(SafeFileWriterTest, ReplacesTheTargetOnlyAfterEveryByteIsWritten) {
    const std::string path = PathOf("object.3d");
    WriteFileBytes(path, "old contents");
    ASSERT_TRUE(WriteWholeFile(path, "new contents"));
    EXPECT_EQ(ReadFileBytes(path), "new contents");
    EXPECT_TRUE(OtherEntries({"object.3d"}).empty());
}

TEST_F(SafeFileWriterTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    const std::string path = PathOf("object.3d");
    WriteFileBytes(path, "the saved object");
    // The saved model has to exceed the 4096 bytes allowed below, otherwise the limit is never
    // reached and the save succeeds.
    for (int i = 0; i < 1000; ++i) model_->AddVertex(Point(i, i, i));

    // A file size limit makes write() fail with EFBIG as a full disk would with ENOSPC.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process; only with the signal ignored does write()
    // return an error that the writer can handle.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again afterwards.
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveNativeFile(path, *model_);
    // The result is kept and checked after the limit is lifted, because the limit covers the whole
    // process, including test output redirected to a file.
    const uint16_t error = ModelError;
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, meFileError);
    EXPECT_EQ(ReadFileBytes(path), "the saved object");
    EXPECT_TRUE(OtherEntries({"object.3d"}).empty());
}

TEST_F(SafeFileWriterTest, PlacesThatCannotBeWrittenAreFileErrors) {
    std::filesystem::create_directories(directory_ / "folder.obj");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"no such directory", PathOf("missing/object.obj")},
        {"the name is a directory", PathOf("folder.obj")},
        {"an empty name", ""},
        {"a new name that is a mask", PathOf("*.OBJ")},
        {"a new name with a question mark", PathOf("object?.obj")},
    };
    for (const Case& c : cases) {
        // Without this reset, the meFileError of one case would let the next one pass even if its
        // save reported nothing.
        ModelError = 0;
        SaveObjFile(c.path, *model_);
        EXPECT_EQ(ModelError, meFileError) << c.name;
    }
    // The directory that occupies the target name must survive, and the refused mask names must
    // not have appeared as files.
    EXPECT_TRUE(std::filesystem::is_directory(directory_ / "folder.obj"));
    EXPECT_TRUE(OtherEntries({"folder.obj"}).empty());
}

// A mask is refused only as the name of a new file: a file of that name made by another
// program is saved over like any other.
TEST_F(SafeFileWriterTest, AnExistingFileWhoseNameHoldsAWildcardIsReplaced) {
    const std::string path = PathOf("*.3d");
    WriteFileBytes(path, "old contents");
    ASSERT_TRUE(WriteWholeFile(path, "new contents"));
    EXPECT_EQ(ReadFileBytes(path), "new contents");
}

// Root may write anything, so nothing is read-only to it: as root this test runs itself again as
// the unprivileged user "nobody" (setpriv, util-linux) and passes when that run passes.
bool RerunAsNobody(const std::string& testName) {
    // The link gives the absolute path of the running binary, so the command does not depend on
    // the working directory or on how the test was started.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "setpriv --reuid=nobody --regid=nogroup --clear-groups '" + self +
                                "' --gtest_filter='SafeFileWriterTest." + testName + "' 2>&1";
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    // The exit status is not enough: a filter that matches no test can also end with 0, so the
    // output must report one passed test.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << command << "\n" << output;
    return status == 0;
}

TEST_F(SafeFileWriterTest, ReadOnlyFileAndDirectoryAreNotReplaced) {
    // The child runs with another user id and skips this branch, so the rerun happens once and
    // does not recurse.
    if (geteuid() == 0) {
        EXPECT_TRUE(RerunAsNobody("ReadOnlyFileAndDirectoryAreNotReplaced"));
        return;
    }
    const std::string path = PathOf("locked.obj");
    WriteFileBytes(path, "kept");
    ::chmod(path.c_str(), 0444);
    // The directory is still writable here, and rename() needs only that, so the read-only mode of
    // the file itself has to be respected by the writer.
    SaveObjFile(path, *model_);
    EXPECT_EQ(ModelError, meFileError);
    EXPECT_EQ(ReadFileBytes(path), "kept");

    ModelError = 0;
    std::filesystem::create_directories(directory_ / "ro");
    ::chmod((directory_ / "ro").c_str(), 0555);
    // Mode 0555 allows listing but no new entries, so neither the target nor a temporary file
    // beside it can be created.
    SaveObjFile(PathOf("ro/new.obj"), *model_);
    EXPECT_EQ(ModelError, meFileError);
    ::chmod((directory_ / "ro").c_str(), 0755);
    EXPECT_TRUE(std::filesystem::is_empty(directory_ / "ro"));
}

TEST_F(SafeFileWriterTest, AnAbandonedWriterRemovesItsTemporaryFile) {
    const std::string path = PathOf("object.3d");
    WriteFileBytes(path, "before");
    {
        // The inner scope ends with the write unfinished, so the destructor has run before the
        // directory is examined.
        SafeFileWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.Write("half of it");
    }
    EXPECT_EQ(ReadFileBytes(path), "before");
    EXPECT_TRUE(OtherEntries({"object.3d"}).empty());
}

TEST_F(SafeFileWriterTest, KeepsThePermissionsOfTheReplacedFile) {
    const std::string path = PathOf("object.3d");
    WriteFileBytes(path, "x");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteWholeFile(path, "y"));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. Mode 0640 differs from the 0644 that a new file commonly
    // gets under umask 022, so a mode that was not carried over shows.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(SafeFileWriterTest, ReplacesTheEntryThatMatchesWithoutRegardToCase) {
    WriteFileBytes(PathOf("cube.3d"), "old");
    ASSERT_TRUE(WriteWholeFile(PathOf("CUBE.3D"), "new"));
    EXPECT_EQ(ReadFileBytes(PathOf("cube.3d")), "new");
    EXPECT_TRUE(OtherEntries({"cube.3d"}).empty());
    std::filesystem::create_directories(directory_ / "models");
    // The directory part is matched without regard to case too, while a file name that matches
    // nothing keeps the spelling given: MODELS/New.3d becomes models/New.3d.
    ASSERT_TRUE(WriteWholeFile(PathOf("MODELS/New.3d"), "made"));
    EXPECT_EQ(ReadFileBytes(PathOf("models/New.3d")), "made");
}

TEST_F(SafeFileWriterTest, SavesThroughASymbolicLinkToItsTarget) {
    std::filesystem::create_directories(directory_ / "store");
    const struct {
        const char* name;
        std::string link;    // where the link points, as written in it
        std::string target;  // the file that must receive the bytes
        bool targetExists;
    } cases[] = {
        {"a relative link", "store/cube.3d", PathOf("store/cube.3d"), true},
        {"an absolute link", PathOf("store/ball.3d"), PathOf("store/ball.3d"), true},
        {"a link to a link", "chain.3d", PathOf("store/end.3d"), true},
        {"a link to a file not made yet", "store/fresh.3d", PathOf("store/fresh.3d"), false},
    };
    // A link may be made before its target exists; the third case creates store/end.3d later. The
    // path followed there is link.3d, chain.3d, store/end.3d.
    std::filesystem::create_symlink("store/end.3d", directory_ / "chain.3d");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path link = directory_ / "link.3d";
        // This removes the link and not the file it points to, and does nothing on the first pass,
        // when there is no link yet.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(c.link, link);
        // In the last case the link dangles, and the save has to create store/fresh.3d through it.
        if (c.targetExists) WriteFileBytes(c.target, "old");
        ASSERT_TRUE(WriteWholeFile(link.string(), "new"));
        // is_symlink examines the entry itself without following it; reading through the path
        // would give "new" even if a plain file had taken the link's place.
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced by a file";
        EXPECT_EQ(ReadFileBytes(c.target), "new");
        EXPECT_EQ(ReadFileBytes(link.string()), "new");
    }
    EXPECT_TRUE(OtherEntries({"store", "chain.3d", "link.3d"}).empty());
    // A loop of links is no file to save to.
    std::filesystem::create_symlink("loop-b", directory_ / "loop-a");
    std::filesystem::create_symlink("loop-a", directory_ / "loop-b");
    // Following loop-a leads to loop-b and back again, so the save has to give up and return false
    // instead of following links forever.
    EXPECT_FALSE(WriteWholeFile(PathOf("loop-a"), "new"));
}

}  // namespace
}  // namespace format_tests
