// Feeds arbitrary bytes to the text viewer as if they were a help text: measures them, draws
// them on a headless screen at several scroll positions and checks that the viewer's extent
// and first line stay within the text. A read past the zero byte is caught by the sanitizer,
// since the text lives in a block of exactly its size.
// libFuzzer options: -max_len=4096
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/DriverTable.h"
#include "host/Headless.h"
#include "palette/Palette.h"
#include "records/UiFont.h"
#include "ui/TextViewer.h"

namespace {

// A headless 640 x 480 screen and a font whose glyphs have varied widths.
void StartScreen() {
    static bool started = false;
    if (started) return;
    started = true;
    host::headless::ResetHost();
    SelectDriver(*ModeDescriptor(1));
    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    std::vector<uint8_t> font(kUiFontFileSize, 0);
    font[0] = kGlyphRows;
    for (int g = 0; g < kGlyphCount; ++g)
        for (int row = 0; row < kGlyphRows; ++row)
            font[1 + g * kGlyphRows + row] = static_cast<uint8_t>((0xFF << (g % 8)) & (row * 37 + g));
    LoadUiFontData(font.data(), font.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartScreen();
    auto text = std::make_unique<char[]>(size + 1);
    if (size > 0) std::memcpy(text.get(), data, size);
    text[size] = 0;
    const size_t length = std::strlen(text.get());

    TextViewer viewer(text.get(), static_cast<uint8_t>(size % 2 == 0 ? tsFramed : tsFramed | tsSunken),
                      false);
    if (viewer.columns < 1 || viewer.lines < 3) abort();
    if (viewer.limits.x2 < 0 || viewer.limits.y2 < 0) abort();
    viewer.ChangeBounds(Rect{10, 10, 170, 90});
    // Drawing costs most of a run: every position is scrolled to and checked, and the viewer is
    // drawn at the start, at the last line and at the far right.
    struct Position {
        int column, line;
        bool draw;
    };
    const Position positions[] = {{0, 0, true},
                                  {0, 17, false},
                                  {40, 100, false},
                                  {0, viewer.limits.y2, true},
                                  {viewer.limits.x2, 33, true}};
    for (const Position& p : positions) {
        viewer.ScrollTo(p.column, p.line);
        if (viewer.firstChar < viewer.text || viewer.firstChar > viewer.text + length) abort();
        if (!p.draw) continue;
        ClipRect = ScreenRect;
        DrawView(&viewer);
    }
    return 0;
}
