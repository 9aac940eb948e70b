// Feeds arbitrary bytes to the PCX picture loader as if they were a picture file, and checks
// that an image it returns has the shape it promised. The version byte of the header (offset 1),
// which the loader does not read, picks the load mode and the display's colour count, so one
// input covers raw and translated loads on both displays.
// libFuzzer options: -max_len=4096
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReaderFuzzing.h"
#include "gfx/DriverTable.h"
#include "gfx/Picture.h"
#include "palette/Palette.h"
#include "records/ImageBuffer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keeps every accepted picture small enough for a fast run: the loader refuses what it
    // estimates beyond 4 MB.
    setenv("VORLIN_FREE_MEMORY", "4000000", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = reader_fuzzing::WriteInput(data, size, ".pcx");

    const uint8_t selector = size > 1 ? data[1] : 0;
    const PictureMode mode = selector & 0x07;
    const int colours = (selector & 0x08) ? 16 : 256;
    ColourCount = static_cast<uint16_t>(colours);
    InitPalette(colours);
    ReservePalette(0, kInterfaceColours);
    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);

    std::unique_ptr<ImageBuffer> image = LoadPicture(path, mode);
    if (image) {
        if (image->width == 0 || image->width % 2 != 0 || image->width > kPictureMaxWidth) abort();
        if (image->height == 0 || image->height > kPictureMaxRows) abort();
        if (image->kind == ikBytePerPixel) {
            if (image->plane[0].size() != size_t{image->width} * image->height) abort();
        } else if (image->kind == ikPlanar) {
            for (const auto& plane : image->plane)
                if (plane.size() != size_t{image->bytesPerRow} * image->height) abort();
        } else {
            abort();
        }
        // With a 256-colour palette after the header, translated pixels on a 16-colour display
        // can only be interface colours.
        const bool hasPalette =
            size >= kPcxHeaderSize + kPcxPaletteBlockSize && data[size - kPcxPaletteBlockSize] == 12;
        if ((mode & pmTranslate) && hasPalette && colours == 16 && image->kind == ikBytePerPixel) {
            for (uint8_t value : image->plane[0])
                if (value >= kInterfaceColours) abort();
        }
        FreeImage(image);
    }
    ResetPalette();
    return 0;
}
