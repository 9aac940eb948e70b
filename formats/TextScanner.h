// TextScanner: free-form number reading for the indexed text formats (OBJ, GEO, GOR).
//
// Numbers are separated by blanks, tabs and line ends, which count the same; SkipLine drops the
// rest of the current line where a format says so. A token that is not a number is reported as
// such instead of being read as some value, so the readers can refuse the file. A token keeps
// at most kMaxNumberToken characters; a longer one is not a number either.
#pragma once

#include <cstdint>
#include <string>

#include "records/BufferedFile.h"

enum class ScanResult : uint8_t {
    srNumber,      // a number was read
    srEndOfFile,   // no token was left
    srNotANumber,  // a token was read that is not a number of the asked kind
};

inline constexpr int kMaxNumberToken = 64;

class TextScanner {
  public:
    explicit TextScanner(BufferedFile& file) : file_(file) {}

    // An optional sign and decimal digits, within the signed 32-bit range.
    ScanResult ReadInteger(int32_t& value);
    // An optional sign, digits with an optional point (at least one digit), an optional
    // exponent. The value is returned as read; range checks are the caller's.
    ScanResult ReadReal(long double& value);
    // Drops everything up to and including the next line end (LF, CR or CR LF).
    void SkipLine();

  private:
    // The character at the reading position, or -1 at the end of the file.
    int Peek();
    void Advance() { havePeek_ = false; }
    // The next token (skipping separators); false at the end of the file. tooLong is set when
    // the token had more than kMaxNumberToken characters (the rest is consumed).
    bool ReadToken(std::string& token, bool& tooLong);

    BufferedFile& file_;
    int peek_ = -1;
    bool havePeek_ = false;
};
