// The program's entry and exit: the memory test, the environment, the directories, the
// graphics-mode argument, the model's creation, and the farewell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class StartUpOutcome { Continue, Stop };

// Start-up steps 1 to 8. Stop means the program has said why and ends (with exit code 0).
// startGraphics, when given, runs between the mode argument and the model's creation; when it
// returns false the mode cannot be used ("I can not use that graphics mode", Stop).
StartUpOutcome StartUp(int argumentCount, char** arguments, bool (*startGraphics)() = nullptr);

// Destroys the model and writes the farewell line. afterModel, when given, runs in between
// (the screen's teardown, which ends in text mode before the farewell is written).
void ShutDown(void (*afterModel)() = nullptr);

// The parts of start-up that tests check without running the program.

// The directory part of a path, up to and including its last separator; "" without one.
std::string DirectoryOfPath(std::string_view path);

// The directory with the separator appended unless it already ends in one.
std::string WithTrailingSeparator(std::string directory);

struct ModeArgument {
    bool usable = true;  // false: "I can not use that graphics mode"
    uint16_t mode = 1;   // 1..6
    bool isExplicit = false;
};

// Reads the first command-line argument (nullptr when there is none).
ModeArgument ParseModeArgument(const char* argument);

// The texts start-up and shutdown write.
inline constexpr std::string_view kNotEnoughMemoryStart = "Not Enough Memory, you need ";
inline constexpr std::string_view kEnvironmentMessage =
    "Please set the \"VORL_dir\" & \"KIVO_fontdir\" env. variables, press a key.";
inline constexpr std::string_view kUnusableModeMessage = "I can not use that graphics mode";
inline constexpr std::string_view kFarewellLine = "That was Vorlin V2.45, thank you for modelling with it.";
