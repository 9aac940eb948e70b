// The disk operating system's services: memory, environment, paths, directories, files and the
// console before graphics start. Paths use the host's separator ("/").
//
// Names are resolved case-insensitively when the exact name does not exist (the file dialog
// upper-cases what the user typed); a created file keeps the caller's spelling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Free heap memory in bytes: what the process may still use, capped to INT32_MAX.
// VORLIN_FREE_MEMORY=N makes it answer N.
int32_t FreeMemoryBytes();

// The value of an environment variable, or "" when it is not set.
std::string GetEnvironment(const char* name);

// The program's own path (the executable's real path), as argument 0 would hold it.
std::string ProgramPath();

// The current directory (no trailing separator except for the root) and its change.
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

// Writes text to standard output as it stands (the caller adds line ends).
void WriteStandardOutput(std::string_view text);

// Waits for one key from the terminal before graphics start. When standard input is not a
// terminal it consumes one byte if there is one and returns at end of input; it never hangs.
void WaitForConsoleKey();

}  // namespace host
