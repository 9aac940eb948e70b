/*
 * Builds zeroed pixel blocks in one of two layouts and releases them, deriving the size fields and
 * the buffers from the same clamped numbers.
 */
#include "records/ImageBuffer.h"

#include <algorithm>

std::unique_ptr<ImageBuffer> CreateImage(int width, int height, int depth, int kind) {
    auto image = std::make_unique<ImageBuffer>();
    // Clamping first keeps the 16-bit stores below from wrapping: 70000 becomes 65535, not 4464.
    const int w = std::clamp(width, 0, 0xFFFF);
    const int h = std::clamp(height, 0, 0xFFFF);
    image->kind = static_cast<uint8_t>(kind);
    image->width = static_cast<uint16_t>(w);
    image->height = static_cast<uint16_t>(h);
    image->bitShift = 0;
    if (kind == ikBytePerPixel) {
        image->bitsPerPixel = 8;
        image->planes = 1;
        image->bytesPerRow = static_cast<uint16_t>(w);
        image->planeSize = static_cast<uint32_t>(w) * static_cast<uint32_t>(h);
        image->plane[0].assign(image->planeSize, 0);
    } else if (kind == ikPlanar) {
        // Always one byte more than width div 8, so a row can be realigned by up to 7 bits.
        image->planes = static_cast<uint8_t>(std::clamp(depth, 0, 4));
        image->bytesPerRow = static_cast<uint16_t>(w / 8 + 1);
        image->planeSize = uint32_t{image->bytesPerRow} * static_cast<uint32_t>(h);
        // All four buffers get full size even when planes is smaller; 20 by 10 pixels gives 3
        // bytes per row, 30 per plane.
        for (auto& p : image->plane) p.assign(image->planeSize, 0);
    }
    return image;
}

void FreeImage(std::unique_ptr<ImageBuffer>& image) {
    image.reset();
}
