/*
 * Keeps the screen globals and the slot table that drawing code shares, and redirects single-pixel
 * writes into an image. SelectDriver builds a table for a mode descriptor, fills in the sizes,
 * sets the mode through the new table, then resets palette, colours and styles. RestoreTextMode
 * ends drawing by dropping the framebuffer pointer. SelectImageTarget works apart from the mode:
 * it checks an image, records its layout in Target and points ImagePutPixel at the matching
 * writer. Both paths take their colour from DrawColour, so it must be set before a pixel is
 * written.
 */
#include "gfx/DriverTable.h"

#include <algorithm>
#include <cstring>

#include "gfx/Vesa256Driver.h"
#include "gfx/Vga16Driver.h"
#include "host/BuildConfig.h"
#include "host/Display.h"
#include "palette/Palette.h"
#include "records/UiFont.h"

const std::array<DriverDescriptor, kModeCount> DriverModes = {{
    {dkPlanar16, 0x12, 16, 640, 480, 4},
    {dkPlanar16, 0x66, 16, 800, 600, 4},
    {dkBanked256, 0x01, 256, 640, 480, 1},
    {dkBanked256, 0x03, 256, 800, 600, 1},
    {dkBanked256, 0x05, 256, 1024, 768, 1},
    {6, 0x16, 256, 400, 300, 1},
}};

// A non-null result does not promise a usable mode: n = 6 yields the last entry, whose kind
// SelectDriver refuses.
const DriverDescriptor* ModeDescriptor(int n) {
    if (n < 1 || n > kModeCount) return nullptr;
    return &DriverModes[static_cast<size_t>(n - 1)];
}

uint8_t DriverKind = 0;
uint8_t DriverMode = 0;
uint16_t ColourCount = 0;
int16_t ScreenWidth = 0;
int16_t ScreenHeight = 0;
uint8_t* VideoMemory = nullptr;
int VideoPitch = 0;
int16_t BytesPerLine = 0;
uint32_t ScreenBytes = 0;
std::array<uint32_t, kMaxScreenRows + 1> RowOffset{};
Rect ScreenRect{0, 0, 0, 0};
Rect ClipRect{0, 0, 0, 0};
uint8_t DrawColour = 0;
uint8_t FillColour = 0;
uint8_t WriteMode = 0;
uint16_t LineStyle = 0xFFFF;
std::array<uint8_t, 8> FillPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
bool FillPatternSolid = true;
bool StyleOpaque = false;

DriverTable Driver;
void (*ImagePutPixel)(int16_t x, int16_t y) = nullptr;

// ---- the image target -------------------------------------------------------------------------

namespace {

// Layout of the selected image, copied out of its record. The plane pointers are borrowed, so the
// image's planes must not be reallocated while it is the target.
struct ImageTarget {
    uint8_t kind = 0;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    int planes = 0;
    int bitShift = 0;
    uint8_t* plane[4] = {};
};
ImageTarget Target;

// Kind 2: byte y * bytesPerRow + x of plane 0.
void ImagePutPixelBytes(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= Target.width || y >= Target.height) return;
    Target.plane[0][static_cast<size_t>(y) * Target.bytesPerRow + x] = DrawColour;
}

// Kind 1: bit 7 - (x mod 8) of byte x div 8 of each plane takes bit k of DrawColour. A block the
// planar driver has realigned keeps its rows rotated by bitShift, which is followed here.
void ImagePutPixelPlanar(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= Target.width || y >= Target.height) return;
    const int bitsPerRow = Target.bytesPerRow * 8;
    int bit = x + Target.bitShift;
    if (bit >= bitsPerRow) bit -= bitsPerRow;
    // With bitShift 3, pixel x = 13 is bit 16 of its row: byte 2, mask 0x80.
    const size_t offset = static_cast<size_t>(y) * Target.bytesPerRow + bit / 8;
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
    for (int k = 0; k < Target.planes; ++k) {
        uint8_t& b = Target.plane[k][offset];
        // DrawColour 5 sets the bit in planes 0 and 2 and clears it in planes 1 and 3, so the old
        // pixel value never shows through.
        b = (DrawColour >> k) & 1 ? (b | mask) : (b & ~mask);
    }
}

void ImagePutPixelNone(int16_t, int16_t) {}

}  // namespace

void SelectImageTarget(ImageBuffer& image) {
    Target = ImageTarget{};
    Target.kind = image.kind;
    Target.width = image.width;
    Target.height = image.height;
    Target.bytesPerRow = image.bytesPerRow;
    // The shift is a copy: an image that PutImage realigns later must be selected again before
    // more pixels are set.
    Target.bitShift = image.bitShift;
    // Bytes one plane must hold; comparing them with the real plane size keeps the writers'
    // offsets inside the buffer.
    const size_t need = static_cast<size_t>(image.bytesPerRow) * image.height;
    if (image.kind == ikBytePerPixel && image.bytesPerRow >= image.width && image.plane[0].size() >= need) {
        Target.planes = 1;
        Target.plane[0] = image.plane[0].data();
        ImagePutPixel = ImagePutPixelBytes;
        return;
    }
    // The shifted row must still fit: width 13 with shift 5 needs 18 bits, hence at least 3 bytes
    // per row.
    if (image.kind == ikPlanar && image.bytesPerRow * 8 >= image.width + (image.bitShift & 7)) {
        Target.bitShift = image.bitShift & 7;
        // All four bit planes are written, whatever the record says of its depth.
        for (int k = 0; k < 4; ++k) {
            // The first short plane ends the list, so the writer touches only the planes before
            // it.
            if (image.plane[k].size() < need) break;
            Target.plane[k] = image.plane[k].data();
            Target.planes = k + 1;
        }
        ImagePutPixel = ImagePutPixelPlanar;
        return;
    }
    // A record that does not hold what it claims gets a target that draws nothing.
    ImagePutPixel = ImagePutPixelNone;
}

// ---- selection and styles -----------------------------------------------------------------

bool SelectDriver(const DriverDescriptor& d) {
    // Filled locally, so a refused descriptor leaves the installed table alone.
    DriverTable table;
    if (d.kind == dkPlanar16) {
        InstallVga16Driver(table);
    } else if (d.kind == dkBanked256 && build::kHas256ColourDriver) {
        InstallVesa256Driver(table);
    } else {
        return false;
    }
    // RowOffset has room for kMaxScreenRows rows. This is the last test before the globals are
    // overwritten.
    if (d.height > kMaxScreenRows || d.width == 0 || d.height == 0) return false;
    DriverKind = d.kind;
    DriverMode = d.mode;
    Driver = table;
    ColourCount = d.colours;
    ScreenWidth = static_cast<int16_t>(d.width);
    ScreenHeight = static_cast<int16_t>(d.height);
    BytesPerLine = static_cast<int16_t>(d.kind == dkPlanar16 ? d.width / 8 : d.width);
    ScreenRect = Rect{0, 0, static_cast<int16_t>(d.width - 1), static_cast<int16_t>(d.height - 1)};
    ClipRect = ScreenRect;
    // 640 x 480 planar gives 80 * 480 = 38400; 1024 x 768 at a byte per pixel gives 786432, which
    // needs the 32 bits.
    ScreenBytes = uint32_t{d.height} * static_cast<uint16_t>(BytesPerLine);
    if (!Driver.InitMode(d.mode)) return false;
    InitPalette(ColourCount);
    for (int y = 0; y <= kMaxScreenRows; ++y) {
        // The entry at ScreenHeight equals ScreenBytes. Later ones are zeroed so no offsets of a
        // taller earlier mode remain.
        RowOffset[static_cast<size_t>(y)] = y <= ScreenHeight ? static_cast<uint32_t>(y) * BytesPerLine : 0;
    }
    FillColour = 0;
    DrawColour = static_cast<uint8_t>(ColourCount - 1);
    WriteMode = wmReplace;
    ResetStyles();
    // Comes after FillColour is set, because the slot clears with that colour.
    Driver.ClearScreen();
    return true;
}

// Sizes, ClipRect and the slot table keep their values; the null VideoMemory is what makes
// DrawableClip refuse.
void RestoreTextMode() {
    FreePalette();
    host::SetBiosVideoMode(host::kTextMode);
    // The framebuffer is gone with the graphics mode; the slots draw nothing from here on.
    VideoMemory = nullptr;
    VideoPitch = 0;
}

void SetLineStyle(uint8_t pattern, bool opaque) {
    // Pattern 0xF0 becomes 0xF0F0, so the style repeats every 8 pixels.
    LineStyle = static_cast<uint16_t>(pattern << 8 | pattern);
    StyleOpaque = opaque;
}

// StyleOpaque is one flag for lines and fills, so the later of SetLineStyle and SetFillPattern
// decides it for both.
void SetFillPattern(const uint8_t rows[8], bool opaque) {
    std::copy(rows, rows + 8, FillPattern.begin());
    FillPatternSolid =
        std::all_of(FillPattern.begin(), FillPattern.end(), [](uint8_t b) { return b == 0xFF; });
    StyleOpaque = opaque;
}

void ResetStyles() {
    StyleOpaque = false;
    FillPattern.fill(0xFF);
    FillPatternSolid = true;
    LineStyle = 0xFFFF;
}

void WaitRetrace() {
    host::WaitRetrace();
}

void ClearFont() {
    std::memset(UiFont.glyphs, 0, 255 * kGlyphRows);
}

// Only forgets state: the palette is not freed and the video mode stays, which is
// RestoreTextMode's work. ImagePutPixel is null again until the next SelectImageTarget.
void ResetDriverState() {
    DriverKind = 0;
    DriverMode = 0;
    ColourCount = 0;
    ScreenWidth = 0;
    ScreenHeight = 0;
    VideoMemory = nullptr;
    VideoPitch = 0;
    BytesPerLine = 0;
    ScreenBytes = 0;
    RowOffset.fill(0);
    ScreenRect = Rect{0, 0, 0, 0};
    ClipRect = Rect{0, 0, 0, 0};
    DrawColour = 0;
    FillColour = 0;
    WriteMode = wmReplace;
    ResetStyles();
    Driver = DriverTable{};
    ImagePutPixel = nullptr;
    Target = ImageTarget{};
}
