/*
 * Keeps the mouse driver's state in one structure that the program's calls, the backend's input
 * and the drawing share. A read polls the backend first, so that new motion and buttons are in the
 * state before it is copied out. Moves and range changes end with the position inside the ranges.
 * DrawPointer reads the state and changes only the caller's pixels.
 */
#include "host/Mouse.h"

#include <algorithm>

#include "host/HostBackend.h"

namespace host {

namespace {

struct MouseDriverState {
    int level = -1;  // nesting count: 0 shown
    int x = 0;
    int y = 0;
    uint16_t buttons = 0;
    int minX = 0, maxX = 639;
    int minY = 0, maxY = 479;
    int screenWidth = 640, screenHeight = 480;
    PointerShape shape = DefaultArrowShape();
};

MouseDriverState mouse;

void Clamp() {
    // std::clamp needs each minimum to be no greater than its maximum; the range setters keep to
    // this by sorting their ends.
    mouse.x = std::clamp(mouse.x, mouse.minX, mouse.maxX);
    mouse.y = std::clamp(mouse.y, mouse.minY, mouse.maxY);
}

}  // namespace

PointerShape DefaultArrowShape() {
    // The hot spot keeps its default (0, 0), the top left corner of the shape.
    PointerShape shape;
    constexpr uint16_t kScreen[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                      0x003F, 0x007F, 0x01FF, 0x10FF, 0xB0FF, 0xF87F, 0xF87F, 0xFCFF};
    constexpr uint16_t kCursor[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                      0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
    std::copy(kScreen, kScreen + 16, shape.screenMask);
    std::copy(kCursor, kCursor + 16, shape.cursorMask);
    return shape;
}

bool ResetMouseDriver() {
    mouse.level = -1;
    mouse.minX = 0;
    mouse.maxX = mouse.screenWidth - 1;
    mouse.minY = 0;
    mouse.maxY = mouse.screenHeight - 1;
    // On a 640 x 480 screen this is (320, 240). The backend is not told of the move, unlike in
    // SetMousePosition.
    mouse.x = mouse.screenWidth / 2;
    mouse.y = mouse.screenHeight / 2;
    mouse.shape = DefaultArrowShape();
    return true;
}

void ShowMousePointer() {
    if (mouse.level < 0) ++mouse.level;
}

void HideMousePointer() {
    // A program that hides far more often than it shows is broken anyway; the bound only keeps
    // the count from overflowing.
    if (mouse.level > -32768) --mouse.level;
}

int MousePointerLevel() {
    return mouse.level;
}
bool MousePointerVisible() {
    return mouse.level >= 0;
}

void ReadMouse(int16_t& x, int16_t& y, uint16_t& buttons) {
    ActiveBackend().Poll(PollKind::mouseRead);
    x = static_cast<int16_t>(mouse.x);
    y = static_cast<int16_t>(mouse.y);
    buttons = mouse.buttons;
}

void SetMousePosition(int x, int y) {
    MoveMouseTo(x, y);
    // Passes on the clamped position, so that the host's pointer is sent to where the virtual one
    // really is.
    ActiveBackend().PointerSet(mouse.x, mouse.y);
}

void SetMouseHorizontalRange(int minX, int maxX) {
    // Limited to 16 bits because ReadMouse reports the position as int16_t; a wider range would
    // change values in that cast.
    mouse.minX = std::clamp(std::min(minX, maxX), -32768, 32767);
    mouse.maxX = std::clamp(std::max(minX, maxX), -32768, 32767);
    Clamp();
}

void SetMouseVerticalRange(int minY, int maxY) {
    mouse.minY = std::clamp(std::min(minY, maxY), -32768, 32767);
    mouse.maxY = std::clamp(std::max(minY, maxY), -32768, 32767);
    Clamp();
}

void MouseRange(int& minX, int& minY, int& maxX, int& maxY) {
    minX = mouse.minX;
    minY = mouse.minY;
    maxX = mouse.maxX;
    maxY = mouse.maxY;
}

void SetMouseShape(int hotX, int hotY, const uint16_t masks[32]) {
    std::copy(masks, masks + 16, mouse.shape.screenMask);
    std::copy(masks + 16, masks + 32, mouse.shape.cursorMask);
    // The hot spot may lie outside the 16 x 16 shape: with -16 the shape is drawn 16 pixels to the
    // right of the position.
    mouse.shape.hotX = std::clamp(hotX, -16, 31);
    mouse.shape.hotY = std::clamp(hotY, -16, 31);
}

PointerShape MouseShape() {
    return mouse.shape;
}

void DrawPointer(uint8_t* pixels, int widthPx, int heightPx, int pitchBytes, int colours) {
    if (!pixels || mouse.level < 0) return;
    // All colour bits set: 16 colours give 0x0F. This needs a power of two below 256.
    const uint8_t allBits = static_cast<uint8_t>(colours >= 256 ? 0xFF : colours - 1);
    const int left = mouse.x - mouse.shape.hotX;
    const int top = mouse.y - mouse.shape.hotY;
    for (int row = 0; row < 16; ++row) {
        int y = top + row;
        if (y < 0 || y >= heightPx) continue;
        uint8_t* line = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitchBytes);
        for (int column = 0; column < 16; ++column) {
            int x = left + column;
            if (x < 0 || x >= widthPx) continue;
            uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
            uint8_t value = line[x];
            if (!(mouse.shape.screenMask[row] & bit)) value = 0;
            // With 16 colours, a pixel of 5 that the screen mask keeps becomes 10 under a set
            // cursor bit; one that it clears becomes 15.
            if (mouse.shape.cursorMask[row] & bit) value ^= allBits;
            line[x] = static_cast<uint8_t>(value & allBits);
        }
    }
}

void MoveMouseTo(int x, int y) {
    mouse.x = x;
    mouse.y = y;
    Clamp();
}

void MoveMouseBy(int dx, int dy) {
    // The step is bounded before it is added, so that a huge motion cannot overflow the sum.
    mouse.x = std::clamp(mouse.x + std::clamp(dx, -65536, 65536), mouse.minX, mouse.maxX);
    mouse.y = std::clamp(mouse.y + std::clamp(dy, -65536, 65536), mouse.minY, mouse.maxY);
}

void SetMouseButtons(uint16_t buttons) {
    mouse.buttons = buttons & (mbLeft | mbRight | mbMiddle);
}

void MouseStateNow(int& x, int& y, uint16_t& buttons) {
    x = mouse.x;
    y = mouse.y;
    buttons = mouse.buttons;
}

void MouseModeChanged(int widthPx, int heightPx) {
    mouse.screenWidth = widthPx;
    mouse.screenHeight = heightPx;
    mouse.minX = 0;
    mouse.maxX = widthPx - 1;
    mouse.minY = 0;
    mouse.maxY = heightPx - 1;
    // The pointer stays where it was if it still fits; going from 640 to 320 pixels wide pulls x =
    // 500 back to 319.
    Clamp();
}

void ResetMouse() {
    mouse = MouseDriverState{};
}

}  // namespace host
