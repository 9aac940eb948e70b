// Runs one of the built programs as a subprocess and collects what it wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

struct ProgramRun {
    std::string program;                             // "vorlin" or "vorlin-lite" (in the build's bin/)
    std::vector<std::string> arguments;              // after argument 0
    std::map<std::string, std::string> environment;  // set on top of a minimal environment
    std::vector<std::string> unset;                  // variables removed from the environment
    std::string standardInput;                       // fed to the program, then end of input
    std::string workingDirectory;                    // "" keeps the test's own
    std::string programPath;                         // "" runs bin/<program>; else this path (a copy)
};

ProgramResult RunProgram(const ProgramRun& run);

// The directory of the built programs.
std::string BinDir();

}  // namespace testing_support
