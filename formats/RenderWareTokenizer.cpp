/*
 * Splits a buffered file into upper-case words with one character of lookahead. Peek fetches a
 * byte once and holds it until Advance or Seek drops it, so Next can see where a token ends
 * without consuming the separator. Seek allows earlier text to be read again, while furthest_
 * keeps its value and so tells replayed tokens from new ones.
 */
#include "formats/RenderWareTokenizer.h"

#include <algorithm>

namespace {

bool IsSeparator(int ch) {
    return ch == ' ' || ch == '\r' || ch == '\n' || ch == '\t';
}

}  // namespace

int RwxTokenizer::Peek() {
    if (!havePeek_) {
        const uint8_t byte = ReadByte(file_);
        if (file_.atEnd) {
            peek_ = -1;
            peekOffset_ = next_;
        } else {
            peek_ = byte;
            peekOffset_ = next_++;
        }
        havePeek_ = true;
    }
    return peek_;
}

void RwxTokenizer::Seek(int32_t offset) {
    offset = std::clamp<int32_t>(offset, 0, file_.fileSize);
    BufferedSeek(file_, offset);
    next_ = offset;
    havePeek_ = false;
}

bool RwxTokenizer::Next(std::string& token) {
    token.clear();
    for (;;) {
        int ch = Peek();
        while (IsSeparator(ch)) {
            Advance();
            ch = Peek();
        }
        if (ch < 0) return false;
        if (ch != '#') break;
        while (ch >= 0 && ch != '\r' && ch != '\n') {
            Advance();
            ch = Peek();
        }
    }
    // The lookahead holds the token's first character here, so Position() is its start. After a
    // token at offsets 0 to 4, furthest_ is 5.
    if (Position() >= furthest_) ++freshTokens_;
    for (int ch = Peek(); ch >= 0 && !IsSeparator(ch) && ch != '#'; ch = Peek()) {
        if (static_cast<int>(token.size()) < kRwxTokenLength) {
            token.push_back(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A')
                                                   : static_cast<char>(ch));
        }
        Advance();
    }
    furthest_ = std::max(furthest_, Position());
    return true;
}
