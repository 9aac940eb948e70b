// Pictures written by an independent encoder (netpbm's ppmtopcx, when it is installed) decode to
// the colours they were made from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "gfx/DriverTable.h"
#include "gfx/Picture.h"
#include "host/Display.h"
#include "palette/Palette.h"
#include "records/ImageBuffer.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    uint8_t r, g, b;
};

// Both files of a test are named from base_, which SetUp fills and TearDown uses to delete them.
// The driver and palette globals are reset on both sides of a test, so entries taken by one
// picture do not reach the next test.
class PictureNetpbmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shell's command -v returns non-zero for a program it cannot find; GTEST_SKIP then
        // leaves SetUp and the test body is not run.
        if (std::system("command -v ppmtopcx >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ppmtopcx is not installed";
        // The process id keeps test programs running at the same time from overwriting each
        // other's files.
        base_ = (fs::path(::testing::TempDir()) / ("vorlin_netpbm_" + std::to_string(getpid()))).string();
        ResetDriverState();
        ResetPalette();
    }
    void TearDown() override {
        std::remove((base_ + ".ppm").c_str());
        std::remove((base_ + ".pcx").c_str());
        ResetDriverState();
        ResetPalette();
    }
    // A picture of runs of random lengths (up to beyond one encoded run of 63) in up to 200
    // colours, written as a PPM and converted to an 8-bit PCX.
    std::vector<Rgb> MakePicture(int width, int height, unsigned seed) {
        std::mt19937 random(seed);
        std::vector<Rgb> colours(200);
        // A braced list is evaluated left to right, so a given seed yields the same red, green and
        // blue whatever the compiler.
        for (Rgb& c : colours) c = Rgb{uint8_t(random()), uint8_t(random()), uint8_t(random())};
        // Within one row, 64 and 130 need several encoded runs (130 is 63 + 63 + 4); at width 37
        // such a run crosses row ends instead.
        const int runLengths[] = {1, 1, 1, 2, 3, 63, 64, 130};
        std::vector<Rgb> pixels;
        while (static_cast<int>(pixels.size()) < width * height) {
            const Rgb c = colours[random() % colours.size()];
            for (int n = runLengths[random() % 8]; n > 0 && static_cast<int>(pixels.size()) < width * height;
                 --n)
                pixels.push_back(c);
        }
        std::ofstream ppm(base_ + ".ppm", std::ios::binary);
        ppm << "P6 " << width << " " << height << " 255\n";
        // uint8_t goes to the stream as a character, so each component is written as one raw byte,
        // as P6 requires, and not as decimal digits.
        for (const Rgb& c : pixels) ppm << c.r << c.g << c.b;
        // Closing flushes the data; the converter started below would otherwise read a cut-off
        // picture.
        ppm.close();
        const std::string command = "ppmtopcx -8bit '" + base_ + ".ppm' > '" + base_ + ".pcx' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return pixels;
    }
    // The file's own 256-colour palette, read directly from its last 768 bytes.
    std::vector<uint8_t> FilePalette() const {
        std::ifstream in(base_ + ".pcx", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // 128 header bytes, then at least the marker byte 12 and 256 entries of 3 bytes: 1 + 768 =
        // 769.
        EXPECT_GE(bytes.size(), 128u + 769u);
        EXPECT_EQ(bytes[bytes.size() - 769], 12);
        return std::vector<uint8_t>(bytes.end() - 768, bytes.end());
    }
    std::string base_;
};

TEST_F(PictureNetpbmTest, RawValuesIndexTheFilesPalette) {
    for (int width : {37, 200}) {
        const int height = 23;
        const std::vector<Rgb> pixels = MakePicture(width, height, static_cast<unsigned>(width));
        const std::vector<uint8_t> palette = FilePalette();
        auto image = LoadPicture(base_ + ".pcx", pmBytePerPixel);
        ASSERT_NE(image, nullptr);
        // Odd widths gain one column: 37 gives 38, while 200 stays 200.
        ASSERT_EQ(image->width, width + (width & 1));
        ASSERT_EQ(image->height, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int v = image->plane[0][static_cast<size_t>(y * image->bytesPerRow + x)];
                // The source pixels are packed by width, the image by bytesPerRow, so the two need
                // separate row offsets.
                const Rgb& want = pixels[static_cast<size_t>(y * width + x)];
                // The encoder is free to order its palette, so colours are compared and not index
                // values.
                ASSERT_EQ(palette[static_cast<size_t>(3 * v)], want.r)
                    << "width " << width << " at " << x << "," << y;
                ASSERT_EQ(palette[static_cast<size_t>(3 * v + 1)], want.g)
                    << "width " << width << " at " << x << "," << y;
                ASSERT_EQ(palette[static_cast<size_t>(3 * v + 2)], want.b)
                    << "width " << width << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(PictureNetpbmTest, TranslatedPixelsShowTheirColoursOnTheDisplay) {
    for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), 0, 0, 0);
    ColourCount = 256;
    InitPalette(256);
    ReservePalette(0, kInterfaceColours);
    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    const int width = 41, height = 9;
    // At most 200 colours occur, which fit in the entries left after the interface colours, so
    // every pixel can have its exact colour.
    const std::vector<Rgb> pixels = MakePicture(width, height, 7);
    auto image = LoadPicture(base_ + ".pcx", kWarningPictureMode);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->kind, ikBytePerPixel);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = image->plane[0][static_cast<size_t>(y * image->bytesPerRow + x)];
            const Rgb& want = pixels[static_cast<size_t>(y * width + x)];
            uint8_t r, g, b;
            host::ReadDac(v, r, g, b);
            // The display holds 6-bit components, so 8-bit ones are quartered: 255 becomes 63.
            ASSERT_EQ(r, want.r / 4) << x << "," << y;
            ASSERT_EQ(g, want.g / 4) << x << "," << y;
            ASSERT_EQ(b, want.b / 4) << x << "," << y;
        }
    }
}

}  // namespace
