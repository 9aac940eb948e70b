// Small file services shared by the toolkit and the program: existence of a file, the current
// directory as a path prefix, character membership and the counting pass of the file dialog's
// directory scan.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Attribute sets of the directory scan: every kind of entry, or directories only.
inline constexpr uint8_t kScanFiles = 0x3F;
inline constexpr uint8_t kScanDirectories = 0x10;

// True when the file is found under its name as given (relative to the current directory).
bool FileExists(const std::string& name);

// The current directory with a trailing separator ("/" at the root).
std::string CurrentDirectory();

// True when ch occurs in text.
bool ContainsChar(std::string_view text, char ch);

// The number of entries of dir + mask that the file dialog's scan accepts: with kScanDirectories
// only directories (including "." and ".."), with kScanFiles everything that is not a directory.
int CountEntries(const std::string& dir, const std::string& mask, uint8_t attributes);
