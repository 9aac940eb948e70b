// The real program's start where the host cannot serve it: no display, a bad window scale, an
// interface font that is there but cannot be read. Each is said on standard error; the first
// two end the start with a non-zero status, the font leaves a program that goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/StartUp.h"
#include "tests/support/RunProgram.h"

using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

class HostStart : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "vorlin-host-start-" + std::to_string(getpid());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The window program as a user starts it, but with no desktop around it.
    ProgramRun WindowRun() const {
        ProgramRun run;
        run.program = "vorlin";
        run.workingDirectory = dir_;
        run.environment = {{"VORLIN_HOST", "window"},
                           {"VORLIN_FREE_MEMORY", "1000000"},
                           {"VORL_dir", std::string(VORLIN_SOURCE_DIR) + "/data"},
                           {"KIVO_fontdir", std::string(VORLIN_SOURCE_DIR) + "/data/sansf16b.fnt"}};
        run.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "VORLIN_SCALE", "VORLIN_SCRIPT"};
        // A program that found no display and ran unseen would never end by itself.
        run.timeoutSeconds = 30;
        return run;
    }

    std::string dir_;
};

TEST_F(HostStart, WithoutADisplayTheWindowProgramSaysSoAndEnds) {
    const ProgramResult result = RunProgram(WindowRun());
    ASSERT_FALSE(result.timedOut) << "still running: " << result.standardError;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.standardError.find("no display was found"), std::string::npos) << result.standardError;
    EXPECT_EQ(result.standardOutput, "");
}

TEST_F(HostStart, ABadWindowScaleIsRefusedBeforeAnythingStarts) {
    for (const char* scale : {"0", "17", "3x", "-1", "big"}) {
        SCOPED_TRACE(scale);
        ProgramRun run = WindowRun();
        run.environment["VORLIN_SCALE"] = scale;
        const ProgramResult result = RunProgram(run);
        ASSERT_FALSE(result.timedOut);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.standardError.find("VORLIN_SCALE must be a whole number from 1 to 16, not \"" +
                                            std::string(scale) + "\""),
                  std::string::npos)
            << result.standardError;
        EXPECT_EQ(result.standardError.find("no display"), std::string::npos) << result.standardError;
        EXPECT_EQ(result.standardOutput, "");
    }
}

TEST_F(HostStart, AnInterfaceFontThatCannotBeReadIsSaidAndTheProgramGoesOn) {
    const std::string font = dir_ + "/broken.fnt";
    std::ofstream(font) << "not a font";
    std::ofstream(dir_ + "/script.txt") << "key alt+f4\nkey enter\n";
    ProgramRun run;
    run.program = "vorlin";
    run.workingDirectory = dir_;
    run.environment = {{"VORLIN_HOST", "headless"},
                       {"VORLIN_SCRIPT", dir_ + "/script.txt"},
                       {"VORLIN_FREE_MEMORY", "1000000"},
                       {"VORL_dir", std::string(VORLIN_SOURCE_DIR) + "/data"},
                       {"KIVO_fontdir", font}};
    run.timeoutSeconds = 60;
    const ProgramResult result = RunProgram(run);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, std::string(kFarewellLine) + "\n");
    EXPECT_NE(result.standardError.find("The interface font " + font + " cannot be read"), std::string::npos)
        << result.standardError;
}

}  // namespace
