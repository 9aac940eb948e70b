// The file-name endings of the formats: the format a file of each ending is read and written in.
// The converter picks its formats by them, and a file dropped on the window is loaded by them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct FormatExtension {
    std::string_view extension;  // lower case, with the dot
    uint16_t readFormat;
    uint16_t writeFormat;
};

// Every ending, one line a format; an ".obj" is read as the program's own indexed text or, when
// plainly Wavefront, as Wavefront, and written as Wavefront, which is what other software reads.
std::span<const FormatExtension> FormatExtensions();

// The entry of the file name's ending in any case, or null when no format has it.
const FormatExtension* FormatExtensionOf(const std::string& fileName);

// The ending a file written in the format gets.
std::string_view ExtensionForWriting(uint16_t format);
