/*
 * Turns an array of RGB pixels into the bytes of a PNG and writes them to disk. EncodePng lays the
 * rows out behind filter bytes, Deflate compresses that buffer through a BitWriter, and PutChunk
 * frames each part with its length and checksum. Byte order changes on the way: deflate fills
 * bytes from the low bit, while chunk lengths and checksums are big-endian. Nothing is kept
 * between calls except the CRC table, which is built on first use.
 */
#include "host/PngWriter.h"

#include <array>
#include <cstdio>

namespace host {

namespace {

// Deflate bit stream: bits are packed from the least significant end of each byte.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (value & (1u << i)) current_ |= static_cast<uint8_t>(1u << filled_);
            if (++filled_ == 8) Flush();
        }
    }
    // Huffman codes go most significant bit first.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bits((code >> i) & 1u, 1);
    }
    // Pads the last partial byte with zero bits. It has to run before whole bytes are appended to
    // the same vector, because up to seven bits may still wait in current_.
    void Finish() {
        if (filled_ > 0) Flush();
    }

  private:
    void Flush() {
        out_.push_back(current_);
        current_ = 0;
        filled_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint8_t current_ = 0;
    int filled_ = 0;
};

// The range of the symbol decides the code's length: 65 becomes 0x71 in 8 bits, 200 becomes 0x1C8
// in 9 bits, and 256, the end of the block, becomes seven zero bits.
void FixedLiteral(BitWriter& bits, int symbol) {
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + (symbol - 144), 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xC0 + (symbol - 280), 8);
    }
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void FixedMatch(BitWriter& bits, int length, int distance) {
    // Walks down to the largest base that does not exceed the length. Length must be at least 3
    // and distance at least 1, or the index would drop below zero. Length 20 gives code 12, symbol
    // 269, and the remainder 1 in 2 extra bits.
    int code = 28;
    while (kLengthBase[code] > length) --code;
    FixedLiteral(bits, 257 + code);
    bits.Bits(static_cast<uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    int dcode = 29;
    while (kDistanceBase[dcode] > distance) --dcode;
    // The distance code goes high bit first like any Huffman code, but its extra bits are a plain
    // number, low bit first. Distance 10 gives dcode 6 and the remainder 1 in 2 bits.
    bits.Code(static_cast<uint32_t>(dcode), 5);
    bits.Bits(static_cast<uint32_t>(distance - kDistanceBase[dcode]), kDistanceExtra[dcode]);
}

// One final block with the fixed codes. Matches are searched along hash chains of three-byte
// prefixes, a bounded number of candidates each, so the time per byte is bounded.
void Deflate(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
    constexpr int kWindow = 32768;
    constexpr int kHashSize = 1 << 15;
    constexpr int kMaxChain = 48;
    constexpr int kMaxMatch = 258;
    // head has the newest position for each hash, and previous links a position to the older one
    // with the same hash. previous is a ring over the window, so it does not grow with the
    // picture; -1 ends a chain.
    std::vector<int> head(kHashSize, -1);
    std::vector<int> previous(kWindow, -1);
    auto hash = [&](size_t i) {
        // Different prefixes may share a hash; that costs only time, since the search compares the
        // bytes themselves.
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1);
    };
    auto insert = [&](size_t i) {
        if (i + 2 >= data.size()) return;
        int h = hash(i);
        previous[i % kWindow] = head[h];
        head[h] = static_cast<int>(i);
    };
    BitWriter bits(out);
    bits.Bits(1, 1);  // final block
    bits.Bits(1, 2);  // fixed Huffman codes
    size_t i = 0;
    while (i < data.size()) {
        int bestLength = 0;
        int bestDistance = 0;
        if (i + 2 < data.size()) {
            int candidate = head[hash(i)];
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                size_t c = static_cast<size_t>(candidate);
                // Chains run from newer to older positions, so once one is too far back, the rest
                // are too.
                if (i - c > static_cast<size_t>(kWindow - 1)) break;
                int length = 0;
                // A match may run past i into the bytes it produces itself: ten equal bytes become
                // one literal and a match of length 9 at distance 1.
                size_t limit = std::min<size_t>(kMaxMatch, data.size() - i);
                while (static_cast<size_t>(length) < limit && data[c + length] == data[i + length]) ++length;
                // Only a strictly longer match replaces the best, so among equals the nearest
                // wins, which never needs more distance bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = static_cast<int>(i - c);
                    if (length == kMaxMatch) break;
                }
                int next = previous[c % kWindow];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= 3) {
            FixedMatch(bits, bestLength, bestDistance);
            // Every position the match covers is entered, so that later matches can start inside
            // it.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += static_cast<size_t>(bestLength);
        } else {
            FixedLiteral(bits, data[i]);
            insert(i);
            ++i;
        }
    }
    FixedLiteral(bits, 256);
    bits.Finish();
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& body) {
    PutBigEndian(png, static_cast<uint32_t>(body.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    // The checksum covers the type and the body but not the length. start is an index because the
    // inserts may move the buffer.
    PutBigEndian(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a caller pass an earlier result as crc and continue over
    // the next piece of data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(int widthPx, int heightPx, const std::vector<uint8_t>& rgb) {
    const size_t rowBytes = static_cast<size_t>(widthPx) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(heightPx));
    for (int y = 0; y < heightPx; ++y) {
        raw.push_back(0);  // filter type: none
        size_t start = static_cast<size_t>(y) * rowBytes;
        // Pixels missing from a short rgb come out black, and surplus ones are ignored.
        for (size_t k = 0; k < rowBytes; ++k) raw.push_back(start + k < rgb.size() ? rgb[start + k] : 0);
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    Deflate(raw, zlib);
    PutBigEndian(zlib, Adler32(raw.data(), raw.size()));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(widthPx));
    PutBigEndian(header, static_cast<uint32_t>(heightPx));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePngFile(const std::string& path, int widthPx, int heightPx, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> png = EncodePng(widthPx, heightPx, rgb);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool complete = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first in the condition so that the file is closed even after a short write; its
    // result counts because buffered bytes may fail only then.
    complete = std::fclose(file) == 0 && complete;
    return complete;
}

}  // namespace host
