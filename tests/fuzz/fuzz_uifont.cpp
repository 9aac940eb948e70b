// Feeds arbitrary bytes to the interface-font loader, then measures and draws text with whatever
// it accepted, clipped to a rectangle taken from the input.
// libFuzzer options: -max_len=8192
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/DriverTable.h"
#include "host/Headless.h"
#include "records/UiFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool selected = [] {
        host::headless::ResetHost();
        return SelectDriver(*ModeDescriptor(1));
    }();
    ResetUiFont();
    LoadUiFontData(data, size);

    // The last bytes (if any) choose the text, its position and the clip rectangle.
    const size_t tail = size > 24 ? 24 : size;
    const uint8_t* t = data + size - tail;
    const std::string text(reinterpret_cast<const char*>(t), tail);
    auto word = [&](size_t i) {
        return i + 1 < tail ? static_cast<int16_t>(t[i] | t[i + 1] << 8) : int16_t{0};
    };
    const int w = TextWidth(text);
    CharsToWidth(text, word(0));
    if (TextOffset(text, static_cast<int>(tail) + 1) != w) __builtin_trap();
    if (selected) {
        Assign(ClipRect, word(2) % 700, word(4) % 500, word(6) % 700, word(8) % 500);
        WriteMode = static_cast<uint8_t>(tail > 10 ? t[10] : 0);
        Driver.DrawText(word(12), word(14), text);
        ClipRect = ScreenRect;
        WriteMode = wmReplace;
    }
    return 0;
}
