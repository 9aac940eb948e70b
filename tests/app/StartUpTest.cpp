// Start-up and shutdown: the mode argument, the environment, the directories, the memory test.
// The programs are run as subprocesses where their output and exit code are the result; the
// directory rules are checked in-process through AppState.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/AppState.h"
#include "app/StartUp.h"
#include "host/BuildConfig.h"
#include "tests/support/RunProgram.h"

using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

// Standard output is compared whole, so each expected text carries its own newline. Where a run
// prints two messages the constants are simply joined, as in kEnvironmentLine + kFarewell.
const std::string kFarewell = std::string(kFarewellLine) + "\n";
const std::string kEnvironmentLine = std::string(kEnvironmentMessage) + "\n";
const std::string kUnusableLine = std::string(kUnusableModeMessage) + "\n";

// Once the screen is up the program leaves only through Exit and its confirmation: the headless
// runs press Alt+F4 and answer with Enter.
const std::string& ExitScript() {
    // The static is initialised on the first call only, so the script is written once per process
    // and later runs reuse the same path.
    static const std::string path = [] {
        // One file per test process: ctest runs the cases in parallel processes, and one of them
        // rewriting a shared file could hand another program a half-written script.
        std::string name = ::testing::TempDir() + "vorlin-startup-exit-" + std::to_string(getpid()) + ".txt";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // script is complete on disk before any program gets its path.
        std::ofstream(name) << "key alt+f4\nkey enter\n";
        return name;
    }();
    return path;
}

// Works on its own copy of the run and hands that back, so the caller's run stays as it was. The
// two variables replace whatever the run already held for them, but a later assignment to the
// whole environment map would drop them.
ProgramRun Headless(ProgramRun run) {
    run.environment["VORLIN_HOST"] = "headless";
    run.environment["VORLIN_SCRIPT"] = ExitScript();
    return run;
}

// VORLIN_FREE_MEMORY is unset so that a value in the tester's own environment cannot decide the
// outcome. A case that wants the memory test puts the variable into the returned run.
ProgramRun WithDataDirectories(const std::string& program, std::vector<std::string> arguments) {
    ProgramRun run;
    run.program = program;
    run.arguments = std::move(arguments);
    run.environment = {{"VORL_dir", "/tmp/vorlin-data"}, {"KIVO_fontdir", "/tmp/vorlin-data/sansf16b.fnt"}};
    run.unset = {"VORLIN_FREE_MEMORY"};
    return Headless(run);
}

}  // namespace

// A missing argument, or one that does not begin with a lower-case v, is no error: it gives mode 1
// with isExplicit false. Once the v is there, the number after it must lie in 1 to 6. Leading
// zeros are accepted, so "v03" is mode 3, while a bare "v" is refused.
TEST(ModeArgument, ReadsOnlyALowerCaseVFollowedByOneToSix) {
    struct Case {
        const char* argument;
        bool usable;
        uint16_t mode;
        bool isExplicit;
    };
    const Case cases[] = {
        {nullptr, true, 1, false},
        {"V3", true, 1, false},
        {"x", true, 1, false},
        {"", true, 1, false},
        {"v1", true, 1, true},
        {"v2", true, 2, true},
        {"v5", true, 5, true},
        {"v6", true, 6, true},
        {"v03", true, 3, true},
        {"v", false, 1, false},
        {"v7", false, 1, false},
        {"v0", false, 1, false},
        // Characters are not checked for being digits: ':' counts as ten.
        {"v:", false, 1, false},
        // A long run of digits must not overflow into a usable mode or undefined behaviour.
        {"v99999999999999999999", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument ? c.argument : "(none)");
        ModeArgument result = ParseModeArgument(c.argument);
        EXPECT_EQ(result.usable, c.usable);
        // A refused argument promises nothing about mode or isExplicit, so the values in those
        // rows are never compared.
        if (c.usable) {
            EXPECT_EQ(result.mode, c.mode);
            EXPECT_EQ(result.isExplicit, c.isExplicit);
        }
    }
}

// The two helpers treat missing parts differently. A path without a slash has an empty directory,
// not "/", whereas WithTrailingSeparator turns an empty string into "/" and adds nothing where a
// slash already ends the text.
TEST(DirectoryRules, DirectoryOfPathKeepsTheLastSeparator) {
    EXPECT_EQ(DirectoryOfPath("/usr/lib/vorlin/vorlin"), "/usr/lib/vorlin/");
    EXPECT_EQ(DirectoryOfPath("vorlin"), "");
    EXPECT_EQ(DirectoryOfPath("/vorlin"), "/");
    EXPECT_EQ(WithTrailingSeparator("/home/user"), "/home/user/");
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
    EXPECT_EQ(WithTrailingSeparator(""), "/");
}

// StartUp fills the global AppState and reads the process environment, both of which outlive a
// test. The fixture therefore clears the state on both sides of each case and removes the two
// variables afterwards.
class StartUpInProcess : public ::testing::Test {
  protected:
    void SetUp() override { ResetAppState(); }
    void TearDown() override {
        ResetAppState();
        unsetenv("VORL_dir");
        unsetenv("KIVO_fontdir");
    }
    // Sets both variables, overwriting earlier values, and starts with no mode argument. The
    // argument list is writable and ends in a null pointer, as main would receive it. A failed
    // assertion here leaves only this helper, so cases that go on to read through the model assert
    // on it themselves.
    void Start(const char* dataDirectory, const char* fontPath) {
        setenv("VORL_dir", dataDirectory, 1);
        setenv("KIVO_fontdir", fontPath, 1);
        char program[] = "vorlin";
        char* arguments[] = {program, nullptr};
        ASSERT_EQ(StartUp(1, arguments), StartUpOutcome::Continue);
    }
};

// The data directory gets its slash without a look at its last character, unlike
// WithTrailingSeparator, so "/data/vorlin/" ends in two. The test pins that; making the two agree
// would change ProgramDir.
TEST_F(StartUpInProcess, ProgramDirAppendsTheSeparatorEvenWhenOneIsThere) {
    Start("/data/vorlin", "/fonts/f.fnt");
    EXPECT_EQ(AppState.ProgramDir, "/data/vorlin/");
    ResetAppState();
    Start("/data/vorlin/", "/fonts/f.fnt");
    EXPECT_EQ(AppState.ProgramDir, "/data/vorlin//");
}

TEST_F(StartUpInProcess, DirectoriesComeFromTheProgramAndTheCurrentDirectory) {
    Start("/data/vorlin", "/fonts/f.fnt");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string expectedCurrent = WithTrailingSeparator(cwd);
    EXPECT_EQ(AppState.FontDir, expectedCurrent);
    EXPECT_EQ(AppState.ModelDir, expectedCurrent);
    EXPECT_EQ(AppState.InterfaceFontPath, "/fonts/f.fnt");
    // The argument "vorlin" has no directory part, for which DirectoryOfPath gives an empty
    // string, so ExeDir must not be just that. Only its shape is checked, because the test
    // binary's place differs between build trees.
    ASSERT_FALSE(AppState.ExeDir.empty());
    EXPECT_EQ(AppState.ExeDir.back(), '/');
    ASSERT_NE(AppState.Model, nullptr);
}

// The directory has 121 characters and ProgramDir 122 with the slash; a short fixed buffer on the
// way would cut it.
TEST_F(StartUpInProcess, LongDataDirectoriesAreKeptWhole) {
    std::string longDirectory = "/" + std::string(120, 'd');
    Start(longDirectory.c_str(), "/fonts/f.fnt");
    EXPECT_EQ(AppState.ProgramDir, longDirectory + "/");
}

TEST_F(StartUpInProcess, ModelHasTheBuildsCapacities) {
    Start("/data", "/fonts/f.fnt");
    ASSERT_NE(AppState.Model, nullptr);
    EXPECT_EQ(AppState.Model->VertexCapacity, build::kVertexCapacity);
    EXPECT_EQ(AppState.Model->JoinCapacity, build::kJoinCapacity);
    EXPECT_EQ(AppState.Model->PolygonCapacity, build::kPolygonCapacity);
}

// Uses no fixture, so it resets the state itself. Most expected values are plain numbers, so a
// constant changed in the program fails here instead of moving the expectation along with it.
TEST(InitialSettings, MatchTheDocumentedStart) {
    ResetAppState();
    EXPECT_EQ(AppState.CurrentTool, 6140);
    EXPECT_EQ(AppState.CurrentFormat, 1279);
    EXPECT_TRUE(AppState.ShowAllNodes);
    EXPECT_FALSE(AppState.StickyMouse);
    EXPECT_FALSE(AppState.GridOn);
    EXPECT_EQ(AppState.DrawPasses, 255);
    EXPECT_EQ(AppState.RenderDepth, 131);
    EXPECT_EQ(AppState.RotationStep, 3);
    EXPECT_EQ(AppState.SelectMode, 160);
    EXPECT_EQ(AppState.SelectKind, 163);
    EXPECT_EQ(AppState.CopiesCount, 1);
    EXPECT_EQ(AppState.CurrentFlags, pfClosed);
    EXPECT_EQ(AppState.SphereLevels, 10);
    EXPECT_EQ(AppState.GridKind, 1);
    EXPECT_TRUE(AppState.Text3D.empty());
}

// The parameter is the name of the program to run, so every case below is carried out once for
// each of the two programs.
class ProgramStartUp : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramStartUp, EndsWithTheFarewellAndExitCodeZero) {
    // A mode the build has no driver for is refused before the screen is used: v6 names no
    // driver at all, and vorlin-lite has only the 16-colour modes.
    const bool lite = std::string(GetParam()) == "vorlin-lite";
    struct Case {
        const char* arguments;
        bool refused;
    };
    const Case cases[] = {
        {"", false}, {"V3", false}, {"x", false}, {"v1", false}, {"v2", false}, {"v03", lite}, {"v6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::vector<std::string> list;
        // The empty string in the table stands for no argument at all; pushing it would hand the
        // program one empty argument instead.
        if (*c.arguments) list.push_back(c.arguments);
        ProgramResult result = RunProgram(WithDataDirectories(GetParam(), list));
        EXPECT_EQ(result.exitCode, 0);
        // A refused run prints its message alone, without the farewell, and still exits with zero,
        // so only the output tells the two endings apart.
        EXPECT_EQ(result.standardOutput, c.refused ? kUnusableLine : kFarewell);
    }
}

// "v12" shows that all the digits count: reading only the first would make it mode 1.
TEST_P(ProgramStartUp, RefusesAModeOutsideOneToSixBeforeTheModel) {
    for (const char* argument : {"v", "v7", "v0", "v12"}) {
        SCOPED_TRACE(argument);
        ProgramResult result = RunProgram(WithDataDirectories(GetParam(), {argument}));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.standardOutput, kUnusableLine);
    }
}

// An empty variable is treated like an unset one. In each case the message comes first, one key is
// awaited, and the program then runs on to its normal farewell.
TEST_P(ProgramStartUp, AsksForTheVariablesAndGoesOnAfterAKey) {
    struct Case {
        const char* name;
        std::vector<std::string> unset;
        std::map<std::string, std::string> set;
    };
    const Case cases[] = {
        {"both unset", {"VORL_dir", "KIVO_fontdir"}, {}},
        {"font unset", {"KIVO_fontdir"}, {{"VORL_dir", "/tmp"}}},
        {"data empty", {}, {{"VORL_dir", ""}, {"KIVO_fontdir", "/tmp/f.fnt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        run.program = GetParam();
        run.unset = c.unset;
        run.unset.push_back("VORLIN_FREE_MEMORY");
        // This replaces the whole map, so it has to come before Headless adds the host and script
        // variables.
        run.environment = c.set;
        run.standardInput = "k";
        ProgramResult result = RunProgram(Headless(run));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.standardOutput, kEnvironmentLine + kFarewell);
    }
}

// Without any input the wait has to end at end of file; a program that insisted on a key would
// hang here.
TEST_P(ProgramStartUp, KeyWaitReturnsAtEndOfInput) {
    ProgramRun run;
    run.program = GetParam();
    run.unset = {"VORL_dir", "KIVO_fontdir", "VORLIN_FREE_MEMORY"};
    ProgramResult result = RunProgram(Headless(run));  // standard input is closed at once
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, kEnvironmentLine + kFarewell);
}

// The reported figure is the variable's value plus 150848. With 199999 that is 350847, one byte
// short of the 350848 needed; with 200000 it is exactly enough and the program starts.
TEST_P(ProgramStartUp, MemoryTestShowsBothFiguresAndStops) {
    ProgramRun run = WithDataDirectories(GetParam(), {});
    // The name is also in the run's unset list, so this case relies on RunProgram letting the
    // environment map win over that list.
    run.environment["VORLIN_FREE_MEMORY"] = "199999";
    ProgramResult result = RunProgram(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput,
              "Not Enough Memory, you need 350848 bytes.\n"
              "350847 bytes are available.\n");

    // The memory test comes first: the variables are not asked for.
    run.unset.insert(run.unset.end(), {"VORL_dir", "KIVO_fontdir"});
    // Listing the names in unset is not enough, because the run also sets them itself; its own
    // entries must go too.
    run.environment.erase("VORL_dir");
    run.environment.erase("KIVO_fontdir");
    run.environment["VORLIN_FREE_MEMORY"] = "0";
    result = RunProgram(run);
    EXPECT_EQ(result.standardOutput,
              "Not Enough Memory, you need 350848 bytes.\n"
              "150848 bytes are available.\n");

    // Built afresh, since the old run no longer has the two directory variables and would print
    // the environment message before the farewell.
    run = WithDataDirectories(GetParam(), {});
    run.environment["VORLIN_FREE_MEMORY"] = "200000";
    result = RunProgram(run);
    EXPECT_EQ(result.standardOutput, kFarewell);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramStartUp, ::testing::Values("vorlin", "vorlin-lite"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "vorlin-lite" with its hyphen cannot serve as one.
                             return std::string(info.param) == "vorlin" ? "Full" : "Lite";
                         });
