// Reading ".chr" stroke fonts. The whole file is read into memory first and decoded from there,
// so every offset and stroke walk is checked against one bound and nothing is read past it.
#include "gfx/StrokeFont.h"

#include "host/Disk.h"

namespace {

constexpr uint8_t kSignature = '+';

uint16_t ReadWord(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint8_t OperationOf(uint8_t low, uint8_t high) {
    return static_cast<uint8_t>(((low >> 7) << 1) | (high >> 7));
}

// The seven y bits as a signed value: 40h..7Fh are -64..-1.
int SignedSeven(uint8_t bits) {
    const int value = bits & 0x7F;
    return value >= 64 ? value - 128 : value;
}

// Counts the stroke words of one glyph starting at `offset` up to and including the first word
// of operation 0. Returns 0 when the list runs past the data or exceeds a 16-bit count.
size_t CountStrokes(std::span<const uint8_t> data, size_t offset) {
    size_t count = 0;
    for (size_t at = offset; at + 1 < data.size(); at += 2) {
        ++count;
        if (count > UINT16_MAX) return 0;
        if (OperationOf(data[at], data[at + 1]) == soEnd) return count;
    }
    return 0;  // never ended
}

}  // namespace

bool DecodeStrokeFont(std::span<const uint8_t> file, StrokeFont& font) {
    if (file.size() < kStrokeFontTablesOffset) return false;
    const std::span<const uint8_t> header = file.subspan(kStrokeFontHeaderBytes, 16);
    if (header[0] != kSignature) return false;

    StrokeFont loaded;
    loaded.First = header[4];
    loaded.Count = header[1];  // only the low byte of the 16-bit count
    loaded.Top = static_cast<int8_t>(header[8]);
    loaded.Baseline = header[9];
    loaded.Descender = static_cast<int8_t>(header[10]);
    const size_t first = loaded.First;
    const size_t count = loaded.Count;
    if (first + count > 256) return false;  // codes past 255 have no table entry

    const size_t widthsAt = kStrokeFontTablesOffset + 2 * count;
    const size_t dataAt = widthsAt + count;
    if (file.size() < dataAt) return false;
    const std::span<const uint8_t> data = file.subspan(dataAt);

    for (size_t k = 0; k < count; ++k) {
        const size_t offset = ReadWord(file, kStrokeFontTablesOffset + 2 * k);
        const size_t strokes = CountStrokes(data, offset);
        if (strokes == 0) return false;

        StrokeGlyph& glyph = loaded.Glyph[first + k];
        glyph.StrokeCount = static_cast<uint16_t>(strokes);
        glyph.Strokes.resize(strokes);
        for (size_t s = 0; s < strokes; ++s) {
            const uint8_t low = data[offset + 2 * s];
            const uint8_t high = data[offset + 2 * s + 1];
            Stroke& stroke = glyph.Strokes[s];
            stroke.Operation = OperationOf(low, high);
            stroke.X = low & 0x7F;
            stroke.Y = static_cast<int16_t>(loaded.Top - SignedSeven(high));
        }
        loaded.Width[first + k] = file[widthsAt + k];
    }

    font = std::move(loaded);
    return true;
}

bool LoadStrokeFont(const std::string& fileName, StrokeFont& font) {
    host::File file;
    if (!file.Open(fileName, host::FileAccess::read)) return false;
    const int64_t size = file.Size();
    if (size < 0 || static_cast<uint64_t>(size) > kStrokeFontMaxFileBytes) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (file.Read(bytes.data(), size) != size) return false;
    file.Close();
    return DecodeStrokeFont(bytes, font);
}

void FreeStrokeFont(StrokeFont& font) {
    for (size_t code = font.First; code < size_t{font.First} + font.Count && code < 256; ++code) {
        font.Glyph[code].StrokeCount = 0;
        font.Glyph[code].Strokes.clear();
        font.Glyph[code].Strokes.shrink_to_fit();
    }
}
