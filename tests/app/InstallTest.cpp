// The installation: `cmake --install` of this build into a temporary prefix puts the launchers,
// the real programs, the data files, the desktop entry with its icon and the man page in their
// places, and the installed launcher starts Vorlin from another directory without VORL_dir and
// KIVO_fontdir: it finds its font and texts (the screen equals the one of the build's own
// program with both variables set) and never asks for the variables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

using testing_support::BinDir;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

// Gives an empty string when the file is absent or cannot be opened, the same as for an empty
// file. Comparing two results therefore proves nothing until one of them is known to hold
// something. Binary mode keeps the bytes of pictures and fonts exact.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The installation runs once for the whole fixture and its tests read the same tree, so a test
// must leave the files under prefix_ as it found them. Scratch files go beside the prefix,
// directly under root_.
class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vorlin-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        prefix_ = root_ / "prefix";
        // The quotes keep a path with spaces in one piece for the shell. Standard error is
        // redirected after standard output, so both end up in the log, which SetUp shows when the
        // command fails.
        const std::string command = std::string("'") + VORLIN_CMAKE_COMMAND + "' --install '" +
                                    VORLIN_BUILD_DIR + "' --prefix '" + prefix_.string() + "' >'" +
                                    (root_ / "install.log").string() + "' 2>&1";
        installStatus_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root_); }

    void SetUp() override { ASSERT_EQ(installStatus_, 0) << ReadText(root_ / "install.log"); }

    static std::filesystem::path root_, prefix_;
    static int installStatus_;
};

std::filesystem::path InstallTest::root_, InstallTest::prefix_;
// Starts as a failure: if the directory cannot be made, the assertion leaves SetUpTestSuite before
// the command runs, and the -1 cannot pass for a finished installation.
int InstallTest::installStatus_ = -1;

TEST_F(InstallTest, PutsEveryFileInItsPlace) {
    struct Case {
        const char* path;
        bool executable;
    };
    const Case cases[] = {
        {"bin/vorlin", true},
        {"bin/vorlin-lite", true},
        {"libexec/vorlin/vorlin", true},
        {"libexec/vorlin/vorlin-lite", true},
        {"share/vorlin/sansf16b.fnt", false},
        {"share/vorlin/simp.chr", false},
        {"share/vorlin/warn.pcx", false},
        {"share/vorlin/help.txt", false},
        {"share/vorlin/info.txt", false},
        {"share/vorlin/register.txt", false},
        {"share/vorlin/OFL.txt", false},
        {"share/vorlin/hershey.txt", false},
        {"share/applications/vorlin.desktop", false},
        {"share/icons/hicolor/64x64/apps/vorlin.png", false},
        {"share/man/man1/vorlin.1", false},
        {"share/man/man1/vorlin-lite.1", false},
        {"share/doc/vorlin/LICENSE", false},
    };
    // The regular file check is an assertion because file_size throws on a path that does not
    // exist. The execute permission is compared both ways, so a data file that can be executed
    // fails just as a launcher that cannot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::filesystem::path path = prefix_ / c.path;
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_GT(std::filesystem::file_size(path), 0u);
        EXPECT_EQ(::access(path.c_str(), X_OK) == 0, c.executable);
    }
    // The data files are the build's own copies, byte for byte.
    for (const char* name : {"sansf16b.fnt", "simp.chr", "help.txt"}) {
        // These three names are also in the table above, where their size was found to be above
        // zero, so two unreadable files cannot pass as equal here.
        EXPECT_EQ(ReadText(prefix_ / "share/vorlin" / name), ReadText(BinDir() + "/" + name)) << name;
    }
    const std::string desktop = ReadText(prefix_ / "share/applications/vorlin.desktop");
    // The newline on each side ties a key to a whole line: "Exec=vorlin-lite" or "TryExec=vorlin"
    // would not match. The group header has none in front, as it may open the file.
    for (const char* line :
         {"[Desktop Entry]\n", "\nExec=vorlin\n", "\nIcon=vorlin\n", "\nType=Application\n"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }
    // The icon is a 64 x 64 RGB picture.
    const std::string icon = ReadText(prefix_ / "share/icons/hicolor/64x64/apps/vorlin.png");
    // The last check reads bytes 24 and 25, so 26 bytes are the least needed; substr throws when
    // it starts past the end.
    ASSERT_GE(icon.size(), 26u);
    EXPECT_EQ(icon.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The length is given because the literal holds zero bytes, which would otherwise end the
    // string early. Width and height are four bytes each, highest first: 0x40 is 64.
    EXPECT_EQ(icon.substr(12, 12), std::string("IHDR\0\0\0\x40\0\0\0\x40", 12));
    // Bit depth 8, then colour type 2, which is RGB without a palette or alpha.
    EXPECT_EQ(icon.substr(24, 2), std::string("\x08\x02", 2));
}

TEST_F(InstallTest, TheInstalledLauncherStartsFromAnyDirectoryWithItsData) {
    const std::filesystem::path elsewhere = root_ / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    {
        // The block closes the stream, so the text is on disk before runWith reads it back.
        std::ofstream script(root_ / "run.txt");
        script << "wait 300\nshot " << (root_ / "SHOT").string() << "\nkey alt+f4\nkey enter\n";
    }
    // Plays the same script for both programs, with only the picture's name changed:
    // "installed.png" replaces SHOT and the script is saved as installed.png.txt. The run is taken
    // by value, so the caller's own variables and unset list stay and the shared settings are
    // added to the copy.
    const auto runWith = [&](const std::string& shot, ProgramRun run) {
        std::string text = ReadText(root_ / "run.txt");
        text.replace(text.find("SHOT"), 4, shot);
        std::ofstream(root_ / (shot + ".txt")) << text;
        run.environment["VORLIN_HOST"] = "headless";
        run.environment["VORLIN_SCRIPT"] = (root_ / (shot + ".txt")).string();
        run.environment["VORLIN_FREE_MEMORY"] = "1000000";
        run.workingDirectory = elsewhere.string();
        return RunProgram(run);
    };

    ProgramRun installed;
    installed.programPath = (prefix_ / "bin/vorlin").string();
    // Values inherited from the shell that runs the tests would hide a launcher that fails to find
    // its own data.
    installed.unset = {"VORL_dir", "KIVO_fontdir"};
    const ProgramResult result = runWith("installed.png", installed);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput.find("Please set the"), std::string::npos) << result.standardOutput;
    EXPECT_NE(result.standardOutput.find("That was Vorlin V2.45,"), std::string::npos)
        << result.standardOutput;

    ProgramRun built;
    built.program = "vorlin";
    built.environment = {{"VORL_dir", BinDir()}, {"KIVO_fontdir", BinDir() + "/sansf16b.fnt"}};
    const ProgramResult reference = runWith("built.png", built);
    ASSERT_EQ(reference.exitCode, 0) << reference.standardError;
    const std::string picture = ReadText(root_ / "installed.png");
    // Guards the comparison below, which two missing screenshots would otherwise pass.
    ASSERT_FALSE(picture.empty());
    // Compares the PNG files byte for byte without decoding them. EXPECT_TRUE keeps the binary
    // contents out of the failure message, which EXPECT_EQ would print.
    EXPECT_TRUE(picture == ReadText(root_ / "built.png")) << "the installed program's screen differs";
}

}  // namespace
