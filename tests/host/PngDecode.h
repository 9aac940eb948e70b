// A minimal PNG reader for the host tests: 8-bit RGB, no interlace, filter type 0, deflate with
// stored or fixed-code blocks (what the screenshot encoder writes). It checks every CRC and the
// Adler-32, so a picture that decodes here is also a valid file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/PngWriter.h"

namespace png_test {

// Rows follow one another from the top with three bytes per pixel and no padding, so a finished
// picture holds width * 3 * height bytes. The filter byte that starts each row in the file is
// dropped.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Hands out bits from the low end of each byte upwards, as deflate packs them. The position is
// byte_ together with bitIndex_, which stays in 0 to 7. The vector is held by reference and must
// outlive the reader. A read that hits the end returns false, and the bits it took before that
// stay consumed.
class BitReader {
  public:
    BitReader(const std::vector<uint8_t>& data, size_t start) : data_(data), byte_(start) {}
    bool Bit(uint32_t& bit) {
        if (byte_ >= data_.size()) return false;
        bit = (data_[byte_] >> bitIndex_) & 1u;
        if (++bitIndex_ == 8) {
            bitIndex_ = 0;
            ++byte_;
        }
        return true;
    }
    // The first bit read becomes the lowest of the value: 1, 0, 1, 1 in reading order give 13. A
    // count of 0 succeeds with the value 0, which symbols without extra bits rely on.
    bool Bits(int count, uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            uint32_t bit;
            if (!Bit(bit)) return false;
            value |= bit << i;
        }
        return true;
    }
    // Reads a Huffman code of the given length, most significant bit first.
    bool Code(int count, uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            uint32_t bit;
            if (!Bit(bit)) return false;
            value = (value << 1) | bit;
        }
        return true;
    }
    // On a byte boundary nothing is skipped; otherwise the unread rest of the byte is dropped.
    // BytePosition and Skip work in whole bytes, so they need this call first.
    void AlignToByte() {
        if (bitIndex_ != 0) {
            bitIndex_ = 0;
            ++byte_;
        }
    }
    size_t BytePosition() const { return byte_; }
    void Skip(size_t bytes) { byte_ += bytes; }

  private:
    const std::vector<uint8_t>& data_;
    size_t byte_;
    int bitIndex_ = 0;
};

// The fixed literal/length code: 7, 8 or 9 bits.
inline bool FixedSymbol(BitReader& bits, int& symbol) {
    // The value of the bits so far tells whether the code is complete. For the letter A (65) the
    // code is 0x71: its first seven bits are 0x38, above 0x17, so an eighth is read, and 0x71 -
    // 0x30 = 65.
    uint32_t code;
    if (!bits.Code(7, code)) return false;
    if (code <= 0x17) {
        symbol = 256 + static_cast<int>(code);
        return true;
    }
    uint32_t bit;
    if (!bits.Bit(bit)) return false;
    code = (code << 1) | bit;
    if (code >= 0x30 && code <= 0xBF) {
        symbol = static_cast<int>(code - 0x30);
        return true;
    }
    if (code >= 0xC0 && code <= 0xC7) {
        symbol = 280 + static_cast<int>(code - 0xC0);
        return true;
    }
    // Prefixes 0xC8 to 0xFF are left here; one more bit makes them 0x190 to 0x1FF.
    if (!bits.Bit(bit)) return false;
    code = (code << 1) | bit;
    if (code >= 0x190 && code <= 0x1FF) {
        symbol = 144 + static_cast<int>(code - 0x190);
        return true;
    }
    return false;
}

// Unpacks a zlib stream block by block and appends to out, which must be empty on entry because
// the match distances and the closing Adler-32 cover all of it. After a failure out may hold
// partial data.
inline bool Inflate(const std::vector<uint8_t>& zlib, std::vector<uint8_t>& out, std::string& error) {
    static const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                          33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    // Six bytes are the header pair plus the Adler-32. The pair, read as a big-endian number, must
    // be a multiple of 31 (0x7801 = 30721 = 31 * 991), and a low nibble of 8 means deflate.
    if (zlib.size() < 6 || (zlib[0] * 256 + zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
        error = "bad zlib header";
        return false;
    }
    BitReader bits(zlib, 2);
    uint32_t final = 0;
    while (!final) {
        uint32_t type;
        if (!bits.Bits(1, final) || !bits.Bits(2, type)) return error = "truncated block header", false;
        if (type == 0) {
            bits.AlignToByte();
            size_t p = bits.BytePosition();
            if (p + 4 > zlib.size()) return error = "truncated stored block", false;
            unsigned length = zlib[p] | (zlib[p + 1] << 8);
            unsigned inverse = zlib[p + 2] | (zlib[p + 3] << 8);
            // The length is stored twice, the second time inverted: 5 arrives as 05 00 FA FF. The
            // size test has to come before the copy, which would otherwise read past the vector.
            if ((length ^ 0xFFFFu) != inverse || p + 4 + length > zlib.size())
                return error = "bad stored block", false;
            out.insert(out.end(), zlib.begin() + static_cast<long>(p + 4),
                       zlib.begin() + static_cast<long>(p + 4 + length));
            bits.Skip(4 + length);
            continue;
        }
        if (type != 1) return error = "block type other than stored or fixed", false;
        for (;;) {
            int symbol;
            if (!FixedSymbol(bits, symbol)) return error = "bad literal code", false;
            if (symbol < 256) {
                out.push_back(static_cast<uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) break;
            // FixedSymbol can also deliver 286 and 287, for which the length tables have no entry.
            if (symbol > 285) return error = "bad length code", false;
            uint32_t extra, dcode, dextra;
            if (!bits.Bits(kLengthExtra[symbol - 257], extra)) return error = "truncated", false;
            int length = kLengthBase[symbol - 257] + static_cast<int>(extra);
            // The code is read high bit first, its extra bits low bit first. Five bits can give 30
            // and 31, so the test against 29 must stand before the table lookup.
            if (!bits.Code(5, dcode) || dcode > 29 || !bits.Bits(kDistanceExtra[dcode], dextra))
                return error = "bad distance", false;
            size_t distance = static_cast<size_t>(kDistanceBase[dcode]) + dextra;
            if (distance > out.size()) return error = "distance beyond the start", false;
            // Copying byte by byte lets source and target overlap: distance 1 with length 4
            // repeats the last byte four times.
            for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
    bits.AlignToByte();
    size_t p = bits.BytePosition();
    if (p + 4 > zlib.size()) return error = "missing Adler-32", false;
    uint32_t stored = (uint32_t{zlib[p]} << 24) | (zlib[p + 1] << 16) | (zlib[p + 2] << 8) | zlib[p + 3];
    if (stored != host::Adler32(out.data(), out.size())) return error = "Adler-32 mismatch", false;
    return true;
}

inline uint32_t BigEndian(const std::vector<uint8_t>& data, size_t p) {
    // The caller makes sure that p + 3 lies inside data.
    return (uint32_t{data[p]} << 24) | (uint32_t{data[p + 1]} << 16) | (uint32_t{data[p + 2]} << 8) |
           data[p + 3];
}

// Decodes a whole PNG file image; false with a reason.
inline bool DecodePng(const std::vector<uint8_t>& file, Picture& picture, std::string& error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin()))
        return error = "no signature", false;
    size_t p = 8;
    std::vector<uint8_t> zlib;
    bool seenEnd = false;
    // Twelve bytes are the length, type and CRC fields around a chunk's body. Chunks of other
    // types are skipped once their CRC matches, and bytes after IEND are not looked at.
    while (p + 12 <= file.size() && !seenEnd) {
        uint32_t length = BigEndian(file, p);
        if (p + 12 + length > file.size()) return error = "chunk beyond the end", false;
        std::string type(file.begin() + static_cast<long>(p + 4), file.begin() + static_cast<long>(p + 8));
        uint32_t crc = BigEndian(file, p + 8 + length);
        if (crc != host::Crc32(file.data() + p + 4, length + 4))
            return error = "CRC mismatch in " + type, false;
        const uint8_t* body = file.data() + p + 8;
        if (type == "IHDR") {
            if (length != 13) return error = "bad IHDR", false;
            std::vector<uint8_t> header(body, body + 13);
            picture.width = static_cast<int>(BigEndian(header, 0));
            picture.height = static_cast<int>(BigEndian(header, 4));
            if (header[8] != 8 || header[9] != 2 || header[12] != 0) return error = "not 8-bit RGB", false;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the bodies are joined
            // before inflating.
            zlib.insert(zlib.end(), body, body + length);
        } else if (type == "IEND") {
            seenEnd = true;
        }
        p += 12 + length;
    }
    if (!seenEnd) return error = "no IEND", false;
    std::vector<uint8_t> raw;
    if (!Inflate(zlib, raw, error)) return false;
    // A row is one filter byte and then the RGB triples: a width of 333 gives 1000 bytes.
    size_t row = static_cast<size_t>(picture.width) * 3 + 1;
    if (raw.size() != row * static_cast<size_t>(picture.height))
        return error = "wrong image data size", false;
    picture.rgb.clear();
    for (int y = 0; y < picture.height; ++y) {
        if (raw[y * row] != 0) return error = "filter type other than none", false;
        picture.rgb.insert(picture.rgb.end(), raw.begin() + static_cast<long>(y * row + 1),
                           raw.begin() + static_cast<long>((y + 1) * row));
    }
    return true;
}

}  // namespace png_test
