/*
 * Checks the PNG writer by a round trip: generated pixels are encoded, decoded by the reader in
 * PngDecode.h and compared byte for byte. The reader takes its CRC and Adler-32 functions from the
 * writer's side, so a mistake in them could cancel out; the checksum test therefore compares them
 * with known constants. Two further tests bound the size of a flat picture and cover a path that
 * cannot be opened.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "host/PngWriter.h"
#include "tests/host/PngDecode.h"

namespace {

TEST(PngChecksums, MatchTheirPublishedCheckValues) {
    const char* text = "123456789";
    EXPECT_EQ(host::Crc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
    const char* wiki = "Wikipedia";
    EXPECT_EQ(host::Adler32(reinterpret_cast<const uint8_t*>(wiki), 9), 0x11E60398u);
}

// Pictures of the kinds a screenshot meets: flat areas, repeated rows, noise, long runs that
// need the longest match, and sizes that are not multiples of anything.
struct PictureCase {
    const char* name;
    int width, height;
    int kind;  // 0 flat, 1 stripes, 2 noise, 3 gradient
};

std::vector<uint8_t> MakePicture(const PictureCase& c) {
    std::vector<uint8_t> rgb(static_cast<size_t>(c.width) * c.height * 3);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int k = 0; k < 3; ++k) {
                size_t i = (static_cast<size_t>(y) * c.width + x) * 3 + k;
                switch (c.kind) {
                    case 0:
                        rgb[i] = 0x40;
                        break;
                    case 1:
                        // Stripes are seven pixels wide: x = 6 gives 0 + k, x = 7 gives 200 + k.
                        rgb[i] = static_cast<uint8_t>(((x / 7) % 2) * 200 + k);
                        break;
                    case 2:
                        rgb[i] = static_cast<uint8_t>(random());
                        break;
                    default:
                        // The sum wraps at 256: x = 255, y = 39, k = 2 makes 472, stored as 216.
                        rgb[i] = static_cast<uint8_t>(x + y * 3 + k * 50);
                        break;
                }
            }
    return rgb;
}

TEST(PngWriter, EncodedPicturesDecodeToTheSamePixels) {
    const PictureCase cases[] = {
        {"one pixel", 1, 1, 2}, {"flat 640x480", 640, 480, 0}, {"stripes", 333, 17, 1},
        {"noise", 97, 61, 2},   {"gradient", 256, 40, 3},      {"tall flat", 3, 900, 0},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgb = MakePicture(c);
        std::vector<uint8_t> file = host::EncodePng(c.width, c.height, rgb);
        png_test::Picture picture;
        std::string error;
        ASSERT_TRUE(png_test::DecodePng(file, picture, error)) << error;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_TRUE(picture.rgb == rgb);
    }
}

TEST(PngWriter, FlatScreenCompressesWell) {
    // A cleared 1024 x 768 screen must not cost megabytes per screenshot.
    std::vector<uint8_t> rgb(1024 * 768 * 3, 0);
    // The raw pixels take 2359296 bytes, so the limit demands a reduction of more than 100 to 1.
    EXPECT_LT(host::EncodePng(1024, 768, rgb).size(), 20000u);
}

TEST(PngWriter, FailsForAFileThatCannotBeCreated) {
    std::vector<uint8_t> rgb(3, 0);
    EXPECT_FALSE(host::WritePngFile("/nonexistent-directory/shot.png", 1, 1, rgb));
}

}  // namespace
