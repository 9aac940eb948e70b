/*
 * Holds one emulated display adapter in a single module-wide state: the mode, one byte per pixel
 * and a DAC of 6-bit components. The BIOS and VESA calls both end in SetGraphicsMode, or in the
 * text branch of SetBiosVideoMode, which reset the pixels and palette before telling the active
 * backend. Drawing code then writes through the pointer from CurrentFramebuffer. ReadDot and the
 * Compose functions read those same bytes, and the Compose functions work on a copy, so taking a
 * picture never alters the framebuffer.
 */
#include "host/Display.h"

#include <algorithm>
#include <vector>

#include "host/DisplayState.h"
#include "host/HostBackend.h"
#include "host/Mouse.h"

namespace host {

namespace {

// After a mode call returns, pixels holds exactly widthPx * heightPx bytes; in text mode the sizes
// and colours are 0 and pixels is empty. vesaPresent is independent of the mode and survives mode
// changes.
struct DisplayState {
    bool graphics = false;
    int widthPx = 0;
    int heightPx = 0;
    int colours = 0;
    std::vector<uint8_t> pixels;
    uint8_t dac[256][3] = {};
    bool vesaPresent = true;
};

DisplayState display;

// The VGA BIOS default DAC: the 16 EGA colours, a 16-step grey ramp, then nine runs of 24 hues
// (three intensities, each at high, medium and low saturation), then 8 black entries.
void LoadDefaultPalette() {
    constexpr uint8_t kEga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                     {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                     {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                     {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    constexpr uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    // The five levels of one run, from the lowest component to the highest.
    constexpr uint8_t kLevels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    // The hue circle as level indices (red, green, blue): blue, magenta, red, yellow, green, cyan.
    constexpr uint8_t kHues[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) display.dac[i][c] = kEga[i][c];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) display.dac[16 + i][c] = kGrey[i];
    // Run 1, hue 1 lands in entry 32 + 24 + 1 = 57; its levels {1, 0, 4} pick 39, 31, 63 from the
    // second row. The last run ends at entry 247.
    for (int run = 0; run < 9; ++run)
        for (int hue = 0; hue < 24; ++hue)
            for (int c = 0; c < 3; ++c) display.dac[32 + run * 24 + hue][c] = kLevels[run][kHues[hue][c]];
    for (int i = 248; i < 256; ++i)
        for (int c = 0; c < 3; ++c) display.dac[i][c] = 0;
}

// The new state is complete before the backend is asked, so a backend that looks at the
// framebuffer during ModeChanged finds the new mode.
bool SetGraphicsMode(int widthPx, int heightPx, int colours) {
    display.graphics = true;
    display.widthPx = widthPx;
    display.heightPx = heightPx;
    display.colours = colours;
    // May move the storage, so a Framebuffer obtained before a mode change must not be used after
    // it.
    display.pixels.assign(static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx), 0);
    LoadDefaultPalette();
    // A refusal leaves the adapter in text mode; the mode that was set before is not brought back.
    if (!ActiveBackend().ModeChanged(widthPx, heightPx)) {
        display.graphics = false;
        display.widthPx = display.heightPx = display.colours = 0;
        display.pixels.clear();
        return false;
    }
    MouseModeChanged(widthPx, heightPx);
    return true;
}

}  // namespace

bool SetBiosVideoMode(uint8_t mode) {
    if (mode == kVga640x480x16) return SetGraphicsMode(640, 480, 16);
    if (mode != kTextMode) return false;
    display.graphics = false;
    display.widthPx = display.heightPx = display.colours = 0;
    display.pixels.clear();
    // clear() keeps the capacity, which can be 1024 * 768 = 786432 bytes; this asks for it to be
    // released.
    display.pixels.shrink_to_fit();
    LoadDefaultPalette();
    ActiveBackend().TextModeSet();
    return true;
}

bool VesaPresent() {
    return display.vesaPresent;
}
void SetVesaPresent(bool present) {
    display.vesaPresent = present;
}

bool SetVesaMode(uint16_t mode) {
    // Only the VESA modes depend on this switch; 640 x 480 with 16 colours stays reachable through
    // SetBiosVideoMode.
    if (!display.vesaPresent) return false;
    switch (mode) {
        case kVesa640x480x256:
            return SetGraphicsMode(640, 480, 256);
        case kVesa800x600x16:
            return SetGraphicsMode(800, 600, 16);
        case kVesa800x600x256:
            return SetGraphicsMode(800, 600, 256);
        case kVesa1024x768x256:
            return SetGraphicsMode(1024, 768, 256);
        default:
            return false;
    }
}

Framebuffer CurrentFramebuffer() {
    // Callers recognise text mode by the null pixels pointer.
    if (!display.graphics) return Framebuffer{};
    return Framebuffer{display.pixels.data(), display.widthPx, display.heightPx, display.widthPx,
                       display.colours};
}

bool InGraphicsMode() {
    return display.graphics;
}

void WriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    display.dac[index][0] = red & 63;
    display.dac[index][1] = green & 63;
    display.dac[index][2] = blue & 63;
}

void ReadDac(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = display.dac[index][0];
    green = display.dac[index][1];
    blue = display.dac[index][2];
}

uint8_t ReadDot(int x, int y) {
    // The coordinates are signed, so negative ones must be rejected before they are turned into an
    // index.
    if (!display.graphics || x < 0 || y < 0 || x >= display.widthPx || y >= display.heightPx) return 0;
    uint8_t value = display.pixels[static_cast<size_t>(y) * display.widthPx + x];
    // The upper four bits of a stored byte carry no colour in 16-colour modes: 0x1F reads as 15.
    return display.colours == 16 ? (value & 0x0F) : value;
}

void WaitRetrace() {
    ActiveBackend().WaitRetrace();
}

void PresentFrame() {
    ActiveBackend().Present();
}

uint8_t Scale6To8(uint8_t value) {
    value &= 63;
    // Repeating the top two bits at the bottom spreads the range evenly: 42 gives 168 | 2 = 170.
    return static_cast<uint8_t>((value << 2) | (value >> 4));
}

void ComposeIndices(std::vector<uint8_t>& out, bool withPointer) {
    out.assign(display.pixels.begin(), display.pixels.end());
    if (display.colours == 16)
        for (uint8_t& value : out) value &= 0x0F;
    // Drawn after the masking, and onto the copy only.
    if (withPointer && display.graphics)
        DrawPointer(out.data(), display.widthPx, display.heightPx, display.widthPx, display.colours);
}

void ComposeRgb(std::vector<uint8_t>& rgb, bool withPointer) {
    std::vector<uint8_t> indices;
    ComposeIndices(indices, withPointer);
    rgb.resize(indices.size() * 3);
    for (size_t i = 0; i < indices.size(); ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = Scale6To8(display.dac[indices[i]][c]);
}

void ResetDisplay() {
    // Entries of the DAC become 0 here, not the default palette, which is loaded by the next mode
    // change. The backend is not told.
    display = DisplayState{};
}

}  // namespace host
