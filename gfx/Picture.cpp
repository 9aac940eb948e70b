#include "gfx/Picture.h"

#include <algorithm>
#include <array>

#include "gfx/DriverTable.h"
#include "host/Disk.h"
#include "palette/Palette.h"
#include "records/BufferedFile.h"
#include "records/ImageBuffer.h"

namespace {

// Header offsets.
constexpr int kEncodingOffset = 2;
constexpr int kBitsPerPixelOffset = 3;
constexpr int kXMinOffset = 4;
constexpr int kYMinOffset = 6;
constexpr int kXMaxOffset = 8;
constexpr int kYMaxOffset = 10;
constexpr int kHeaderPaletteOffset = 16;
constexpr int kBytesPerLineOffset = 66;
constexpr uint8_t kPaletteMarker = 12;
constexpr uint8_t kRunFlags = 0xC0;

uint16_t Word(const uint8_t* header, int offset) {
    return static_cast<uint16_t>(header[offset] | (header[offset + 1] << 8));
}

// The colour map: picture value -> palette entry, from 8-bit triples scaled to the DAC's 6 bits.
struct ColourMap {
    std::array<uint8_t, 256> entry{};
    bool present = false;
};

void AllocateColours(ColourMap& map, const uint8_t* triples, int count) {
    for (int i = 0; i < count; ++i) {
        map.entry[static_cast<size_t>(i)] =
            AllocColour(triples[3 * i] / 4, triples[3 * i + 1] / 4, triples[3 * i + 2] / 4);
    }
    map.present = true;
}

// The 256-colour palette sits in the last 769 bytes: a marker and 256 triples. Reading it moves
// the file; the reader is put back where it was.
void ReadTrailingPalette(BufferedFile& file, ColourMap& map) {
    const int32_t paletteOffset = file.fileSize - kPcxPaletteBlockSize;
    if (paletteOffset < kPcxHeaderSize) return;  // no room for one after the header
    const int32_t resumeAt = BufferedPos(file) + 1;
    BufferedSeek(file, paletteOffset);
    if (ReadByte(file) == kPaletteMarker) {
        std::array<uint8_t, 256 * 3> triples{};
        ReadBlock(file, triples.data(), static_cast<int>(triples.size()));
        AllocateColours(map, triples.data(), 256);
    }
    BufferedSeek(file, resumeAt);
}

// Pixels first..first+count-1 of row y in colour; the image edge cuts the run.
void PutRun(int first, int count, int y, uint8_t colour, int width) {
    DrawColour = colour;
    const int end = std::min(first + count, width);
    for (int x = first; x < end; ++x) ImagePutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Decodes the rows of an 8-bit picture. A row holds bytesPerLine decoded bytes: a run reaching
// past the row's end is cut there, pixels beyond the image width are dropped, and a file that
// ends early leaves the rest of the image as it was created (value 0).
void DecodeRows(BufferedFile& file, bool runLengthEncoded, int bytesPerLine, int width, int height,
                const ColourMap* map) {
    for (int y = 0; y < height; ++y) {
        int x = 0;
        int n = 0;
        while (n < bytesPerLine) {
            const uint8_t b = ReadByte(file);
            if (file.atEnd) return;
            int count = 1;
            uint8_t value = b;
            if (runLengthEncoded && (b & kRunFlags) == kRunFlags) {
                count = std::min(b & 0x3F, bytesPerLine - n);
                value = ReadByte(file);
                if (file.atEnd) return;
            }
            PutRun(x, count, y, map ? map->entry[value] : value, width);
            x += count;
            n += count;
        }
    }
}

}  // namespace

std::unique_ptr<ImageBuffer> LoadPicture(const std::string& fileName, PictureMode mode) {
    BufferedFile file;
    if (!OpenBuffered(fileName, file)) return nullptr;
    if (file.fileSize < kPcxHeaderSize) return nullptr;
    std::array<uint8_t, kPcxHeaderSize> header{};
    ReadBlock(file, header.data(), kPcxHeaderSize);

    const int encoding = header[kEncodingOffset];
    const int bitsPerPixel = header[kBitsPerPixelOffset];
    int width = Word(header.data(), kXMaxOffset) - Word(header.data(), kXMinOffset) + 1;
    const int height = Word(header.data(), kYMaxOffset) - Word(header.data(), kYMinOffset) + 1;
    const int bytesPerLine = Word(header.data(), kBytesPerLineOffset);
    if (width <= 0 || height <= 0 || width > kPictureMaxWidth || height > kPictureMaxRows) return nullptr;

    const int64_t needed = int64_t{width / 8} * height * 4;
    if (host::FreeMemoryBytes() < needed) return nullptr;
    if (width % 2 != 0) ++width;

    int kind = mode & pmKindMask;
    if (kind != pmPlanar && kind != pmBytePerPixel) kind = ColourCount > 16 ? pmBytePerPixel : pmPlanar;
    std::unique_ptr<ImageBuffer> image = kind == pmBytePerPixel
                                             ? CreateImage(width, height, 8, ikBytePerPixel)
                                             : CreateImage(width, height, 4, ikPlanar);
    if (!image) return nullptr;
    SelectImageTarget(*image);

    // The map is built only when translation is asked for: allocating colours the pixels never
    // use would take palette entries for good.
    ColourMap map;
    if (mode & pmTranslate) {
        if (bitsPerPixel <= 4) {
            AllocateColours(map, header.data() + kHeaderPaletteOffset, 16);
        } else {
            ReadTrailingPalette(file, map);
        }
    }
    // An 8-bit picture without its 256-colour palette keeps its raw values even when translation
    // is asked for: such files assume the adapter's standard colours, which a 256-colour mode
    // still holds above the interface colours.
    if (bitsPerPixel == 8) {
        DecodeRows(file, encoding == 1, bytesPerLine, image->width, height, map.present ? &map : nullptr);
    }
    CloseBuffered(file);
    return image;
}
