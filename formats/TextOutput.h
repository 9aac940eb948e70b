// TextOutput: the text of one file being written, line by line with CR LF line ends, saved as a
// whole through SafeFileWriter so a failed save never leaves a short or stale file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/Real48.h"

class TextOutput {
  public:
    TextOutput& operator<<(std::string_view text) {
        text_ += text;
        return *this;
    }
    TextOutput& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOutput& operator<<(const std::string& text) { return *this << std::string_view(text); }
    TextOutput& operator<<(char ch) {
        text_ += ch;
        return *this;
    }
    // Integers in decimal without padding, with a leading "-" when negative.
    TextOutput& operator<<(int32_t n);

    void EndLine() { text_ += "\r\n"; }
    void Line(std::string_view text) {
        text_ += text;
        EndLine();
    }

    const std::string& Text() const { return text_; }

    // Writes the text to fileName. On failure the old file is untouched and ModelError is set to
    // meFileError (formats/FileError.h); true on success.
    bool SaveAs(const std::string& fileName) const;

  private:
    std::string text_;
};

// x in fixed point with `decimals` decimals, right-aligned in a field of at least `width`.
std::string Fixed(const Real48& x, int width, int decimals);
