// RwxTokenizer: the tokens of a RenderWare script.
//
// Blanks, CR, LF and TAB separate tokens; "#" starts a comment that runs to the end of its line
// (the next CR or LF, so scripts with either line end read alike); every other character belongs
// to a token. Tokens are upper-cased and keep at most kRwxTokenLength characters (the rest of a
// longer one is read and dropped). Positions are file offsets, so prototypes can be replayed.
#pragma once

#include <cstdint>
#include <string>

#include "records/BufferedFile.h"

inline constexpr int kRwxTokenLength = 30;

class RwxTokenizer {
  public:
    explicit RwxTokenizer(BufferedFile& file) : file_(file) {}

    // The next token; false at the end of the file.
    bool Next(std::string& token);
    // Offset of the first byte not yet taken into a token.
    int32_t Position() const { return havePeek_ ? peekOffset_ : next_; }
    // Continues reading at offset (held to the file).
    void Seek(int32_t offset);
    // Tokens read for the first time: those that start beyond every byte read before. Tokens
    // read again (the replays of prototypes) are not counted, nor are the blanks between tokens.
    int64_t FreshTokens() const { return freshTokens_; }

  private:
    int Peek();
    void Advance() { havePeek_ = false; }

    BufferedFile& file_;
    int32_t next_ = 0;  // offset of the next byte ReadByte delivers
    int peek_ = -1;
    int32_t peekOffset_ = 0;
    bool havePeek_ = false;
    int32_t furthest_ = 0;  // offset after the furthest token read
    int64_t freshTokens_ = 0;
};
