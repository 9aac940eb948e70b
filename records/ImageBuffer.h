// A block of pixels kept off screen: saved screen areas and loaded pictures. Kind 1 keeps four
// bit planes of the 16-colour layout (bit 7 of a byte is the leftmost pixel, one spare byte per
// row so the planar driver can realign a row in place); kind 2 keeps one byte per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr uint8_t ikPlanar = 1;        // four bit planes, 16 colours
inline constexpr uint8_t ikBytePerPixel = 2;  // one byte per pixel, 256 colours

struct ImageBuffer {
    uint8_t kind = 0;          // ikPlanar or ikBytePerPixel
    uint16_t width = 0;        // pixels per row
    uint16_t height = 0;       // rows
    uint32_t planeSize = 0;    // bytes in one plane buffer: bytesPerRow * height
    uint8_t bitsPerPixel = 0;  // 8 for kind 2; not set for kind 1
    uint8_t planes = 0;        // 1 for kind 2; the requested depth for kind 1
    uint16_t bytesPerRow = 0;  // kind 2: width; kind 1: width div 8 + 1
    // Kind 1: the bit shift (0..7) at which the rows are currently stored. The planar driver
    // realigns the rows in place to x mod 8 when the block is put at a new alignment.
    uint8_t bitShift = 0;
    std::array<std::vector<uint8_t>, 4> plane;  // kind 2 uses plane[0] only
};

// A new zeroed image: kind 2 has one plane of width * height bytes; kind 1 four planes of
// bytesPerRow * height bytes with planes := depth. Callers pass (w, h, 8, ikBytePerPixel) when
// the display has more than 16 colours and (w, h, 4, ikPlanar) otherwise. Negative sizes count
// as 0; an unknown kind gives an image of that kind without planes.
std::unique_ptr<ImageBuffer> CreateImage(int width, int height, int depth, int kind);

// Releases the planes and the record; image is null afterwards.
void FreeImage(std::unique_ptr<ImageBuffer>& image);
