/*
 * Checks the row and plane sizes CreateImage works out for planar and byte-per-pixel images, and
 * that FreeImage clears the caller's pointer.
 */
#include "records/ImageBuffer.h"

#include <gtest/gtest.h>

TEST(ImageBuffer, PlanarRowsAlwaysHaveOneSpareByte) {
    struct Case {
        int width, bytesPerRow;
    };
    // A row takes width / 8 + 1 bytes, rounded down: 640 gives 81 and 8 gives 2. For 13 the added
    // byte holds the five leftover pixels, and width 0 still gets one.
    for (const Case c : {Case{640, 81}, Case{8, 2}, Case{7, 1}, Case{13, 2}, Case{0, 1}}) {
        auto image = CreateImage(c.width, 3, 4, ikPlanar);
        EXPECT_EQ(image->bytesPerRow, c.bytesPerRow) << "width " << c.width;
        EXPECT_EQ(image->planeSize, uint32_t(c.bytesPerRow * 3));
        EXPECT_EQ(image->planes, 4);
        EXPECT_EQ(image->bitShift, 0);
        for (const auto& p : image->plane) EXPECT_EQ(p.size(), image->planeSize);
    }
}

TEST(ImageBuffer, BytePerPixelHasOnePlane) {
    auto image = CreateImage(33, 5, 8, ikBytePerPixel);
    EXPECT_EQ(image->kind, ikBytePerPixel);
    EXPECT_EQ(image->bytesPerRow, 33);
    // 33 * 5, with no padding byte as in the planar layout.
    EXPECT_EQ(image->planeSize, 165u);
    EXPECT_EQ(image->bitsPerPixel, 8);
    EXPECT_EQ(image->planes, 1);
    EXPECT_EQ(image->plane[0].size(), 165u);
    EXPECT_TRUE(image->plane[1].empty());
    FreeImage(image);
    EXPECT_EQ(image, nullptr);
}
