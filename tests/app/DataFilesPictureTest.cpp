// The shipped warning picture, loaded with the program's PCX loader as start-up loads it (kind by
// display, colours translated) and raw, and checked against netpbm's independent decoder when
// pcxtoppm is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gfx/DriverTable.h"
#include "gfx/Picture.h"
#include "host/Display.h"
#include "palette/Palette.h"
#include "records/ImageBuffer.h"

namespace {

// VORLIN_SOURCE_DIR has to be a string literal supplied by the build, so the picture is read from
// the source tree and not from a copy beside the programs.
const std::string kPicturePath = std::string(VORLIN_SOURCE_DIR) + "/data/warn.pcx";
constexpr int kSize = 32;
constexpr int kBlack = 0, kPanel = 4, kYellow = 12;

class ShippedPicture : public ::testing::Test {
  protected:
    // Driver and palette state is global to the process. It is reset before and after each test,
    // so neither an earlier test nor a later one depends on the order they run in.
    void SetUp() override {
        ResetDriverState();
        ResetPalette();
    }
    void TearDown() override {
        ResetDriverState();
        ResetPalette();
    }
    // The palette as start-up leaves it: the interface colours reserved and set.
    static void StartPalette(int colours) {
        // All 256 hardware entries go to black first, so nothing a previous StartPalette wrote
        // shows through beyond the interface colours set below.
        for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), 0, 0, 0);
        ColourCount = static_cast<uint16_t>(colours);
        InitPalette(colours);
        ReservePalette(0, kInterfaceColours);
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    }
    // Reads one colour index from either layout, so callers can ignore the kind. In a planar
    // image, plane k supplies bit k of the index and the leftmost pixel of a byte is its top bit.
    // For x = 10 that is byte 1 of the row under mask 0x20; set in planes 2 and 3 only, it gives 4
    // + 8 = 12, kYellow. Coordinates are not checked, so x and y must lie inside the image.
    static int Pixel(const ImageBuffer& image, int x, int y) {
        const size_t at = static_cast<size_t>(y * image.bytesPerRow);
        if (image.kind == ikBytePerPixel) return image.plane[0][at + static_cast<size_t>(x)];
        int value = 0;
        for (int k = 0; k < 4; ++k)
            if (image.plane[static_cast<size_t>(k)][at + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8)))
                value |= 1 << k;
        return value;
    }
    // Row by row from the top, one index per pixel whatever the layout, so a planar image and a
    // byte-per-pixel one compare equal when they show the same indices.
    static std::vector<int> AllPixels(const ImageBuffer& image) {
        std::vector<int> pixels;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) pixels.push_back(Pixel(image, x, y));
        return pixels;
    }
};

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(ShippedPicture, IsAYellowTriangleWithABlackRimAndMark) {
    StartPalette(16);
    std::unique_ptr<ImageBuffer> image = LoadPicture(kPicturePath, kHeightmapPictureMode);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, ikBytePerPixel);
    // The size is asserted, not just expected, because the fixed coordinates below reach 31 in
    // both directions.
    ASSERT_EQ(image->width, kSize);
    ASSERT_EQ(image->height, kSize);
    struct Case {
        int x, y, value;
    };
    const Case cases[] = {
        {0, 0, kPanel},    {31, 31, kPanel},  {16, 0, kPanel},  // the box's grey around it
        {2, 27, kBlack},   {29, 27, kBlack},  {15, 3, kBlack},  // the rim: base and apex
        {12, 20, kYellow}, {20, 20, kYellow},                   // the face
        {15, 14, kBlack},  {16, 24, kBlack},                    // the bar and the dot
        {16, 22, kYellow},                                      // the gap between them
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(*image, c.x, c.y), c.value) << c.x << ", " << c.y;
    // The table samples eleven points; this sweep makes sure no fourth index turns up anywhere
    // else.
    for (int value : AllPixels(*image))
        EXPECT_TRUE(value == kBlack || value == kPanel || value == kYellow) << value;
}

TEST_F(ShippedPicture, KeepsItsColoursWhenTranslatedOnEitherDisplay) {
    StartPalette(16);
    std::unique_ptr<ImageBuffer> raw = LoadPicture(kPicturePath, kHeightmapPictureMode);
    ASSERT_NE(raw, nullptr);
    const std::vector<int> expected = AllPixels(*raw);
    for (int colours : {16, 256}) {
        SCOPED_TRACE(testing::Message() << colours << " colours");
        // SetUp ran once for both passes, so the palette of the raw load or of the 16-colour pass
        // is dropped here.
        ResetPalette();
        StartPalette(colours);
        // Counted after the interface colours are reserved, so a later difference can only come
        // from loading the picture.
        const int16_t freeBefore = PaletteFreeCount();
        std::unique_ptr<ImageBuffer> image = LoadPicture(kPicturePath, kWarningPictureMode);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->kind, colours > 16 ? ikBytePerPixel : ikPlanar);
        // Every colour of the picture is an interface colour: translation keeps the indices
        // and takes no palette entry of its own.
        EXPECT_EQ(AllPixels(*image), expected);
        EXPECT_EQ(PaletteFreeCount(), freeBefore);
    }
}

TEST_F(ShippedPicture, CarriesTheInterfaceColoursInItsPalette) {
    const std::vector<uint8_t> file = ReadWhole(kPicturePath);
    // Also keeps the subtraction below from wrapping around, as an unreadable file comes back
    // empty.
    ASSERT_GT(file.size(), size_t{kPcxHeaderSize + kPcxPaletteBlockSize});
    const size_t block = file.size() - kPcxPaletteBlockSize;
    // A 256-colour PCX file ends with a marker byte of 12 followed by 256 red, green and blue
    // triples.
    ASSERT_EQ(file[block], 12);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 3; ++k) {
            // The file stores eight bits per component, the program's table six: 255 becomes 63
            // and 170 becomes 42, the remainder being dropped. Entries past the interface colours
            // must come out as 0.
            const int six = file[block + 1 + 3 * i + k] / 4;
            EXPECT_EQ(six, i < kInterfaceColours ? kDefaultPalette[3 * i + k] : 0);
        }
    }
}

TEST_F(ShippedPicture, DecodesAsNetpbmDecodesIt) {
    const std::string command = "pcxtoppm '" + kPicturePath + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<uint8_t> ppm;
    if (pipe) {
        int ch;
        while ((ch = std::fgetc(pipe)) != EOF) ppm.push_back(static_cast<uint8_t>(ch));
        // popen starts a shell, which succeeds even when the program is absent; the missing
        // command only shows in the exit status. Clearing the bytes turns a non-zero status into
        // the skip below.
        if (pclose(pipe) != 0) ppm.clear();
    }
    if (ppm.empty()) GTEST_SKIP() << "pcxtoppm (netpbm) is not installed; no independent decode";

    const std::string header = "P6\n32 32\n255\n";
    ASSERT_GE(ppm.size(), header.size());
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<long>(header.size())), header);
    // With the 13 header bytes this makes 3085, and the exact match keeps each read in the loop
    // inside the buffer.
    ASSERT_EQ(ppm.size(), header.size() + kSize * kSize * 3);

    StartPalette(16);
    std::unique_ptr<ImageBuffer> image = LoadPicture(kPicturePath, kHeightmapPictureMode);
    ASSERT_NE(image, nullptr);
    const std::vector<uint8_t> file = ReadWhole(kPicturePath);
    // The extra 1 steps over the marker byte to the first triple.
    const size_t palette = file.size() - kPcxPaletteBlockSize + 1;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const size_t at = header.size() + static_cast<size_t>((y * kSize + x) * 3);
            // Our index is looked up in the file's own palette and compared at full eight bits.
            // Pixel (1, 2) has its colour at 13 + 65 * 3 = 208 in the netpbm output; if its index
            // is 12, the triple starts 36 bytes into the palette.
            const size_t entry = palette + 3 * static_cast<size_t>(Pixel(*image, x, y));
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(ppm[at + static_cast<size_t>(k)], file[entry + static_cast<size_t>(k)])
                    << "pixel " << x << ", " << y;
        }
    }
}
