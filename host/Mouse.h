// The mouse driver (INT 33h): reset, show and hide with the driver's nesting count, position and
// buttons, set position, ranges and the graphics pointer shape. The driver keeps a virtual
// pointer in screen pixels: the backends move it by the host's motion, the program by
// SetMousePosition, so setting the position works even where the host refuses to warp its own
// pointer. The pointer is drawn by the backend over the presented picture, never into the
// framebuffer, so read dot never sees it.
//
// Written by: the toolkit (driver calls), the backends (motion, buttons). Read by: the toolkit,
// the backends when they present a frame. ResetMouse returns to the state before the driver was
// first reset.
#pragma once

#include <cstdint>

namespace host {

// Button bits as function 3 reports them.
inline constexpr uint16_t mbLeft = 1;
inline constexpr uint16_t mbRight = 2;
inline constexpr uint16_t mbMiddle = 4;

// A graphics pointer shape: 16 screen-mask words, 16 cursor-mask words (bit 15 is the leftmost
// pixel) and the hot spot. Each pixel of the picture under the pointer is ANDed with the screen
// mask and then XORed with the cursor mask (a set bit stands for all colour bits).
struct PointerShape {
    uint16_t screenMask[16] = {};
    uint16_t cursorMask[16] = {};
    int hotX = 0;
    int hotY = 0;
};

// The driver's own arrow, installed by a reset.
PointerShape DefaultArrowShape();

// Function 0: hides the pointer (nesting count -1), centres it on the screen of the current
// mode, sets the ranges to that screen and the shape to the arrow; buttons are as the host has
// them. True: the driver is always present.
bool ResetMouseDriver();

// Function 1: the pointer is shown when the nesting count reaches 0 (it never goes above 0).
void ShowMousePointer();

// Function 2: hides the pointer; every hide needs one more show.
void HideMousePointer();

// The nesting count: 0 shown, below 0 hidden.
int MousePointerLevel();
bool MousePointerVisible();

// Function 3: lets the backend deliver pending input, then the position and the buttons.
void ReadMouse(int16_t& x, int16_t& y, uint16_t& buttons);

// Function 4: moves the pointer, clamped to the ranges.
void SetMousePosition(int x, int y);

// Functions 7 and 8: the pointer's horizontal and vertical range (inclusive; the ends are taken
// in either order). The pointer is moved into the new range.
void SetMouseHorizontalRange(int minX, int maxX);
void SetMouseVerticalRange(int minY, int maxY);
void MouseRange(int& minX, int& minY, int& maxX, int& maxY);

// Function 9: installs a pointer shape; masks holds the 16 screen-mask words, then the 16
// cursor-mask words.
void SetMouseShape(int hotX, int hotY, const uint16_t masks[32]);
PointerShape MouseShape();

// Draws the pointer, when it is shown, into a copy of the picture (one index per pixel, the
// given size and colour count): AND with the screen mask, then XOR with the cursor mask, the
// shape's hot spot at the pointer position, clipped to the picture.
void DrawPointer(uint8_t* pixels, int widthPx, int heightPx, int pitchBytes, int colours);

// ---- fed by the backends (and by tests through host/Headless.h) ----

// Moves the virtual pointer to (x, y) or by (dx, dy), clamped to the ranges.
void MoveMouseTo(int x, int y);
void MoveMouseBy(int dx, int dy);

// The buttons now held (mb bits).
void SetMouseButtons(uint16_t buttons);

// The position and buttons without polling.
void MouseStateNow(int& x, int& y, uint16_t& buttons);

// A graphics mode was set: the range becomes its screen (as after a reset), the pointer stays
// hidden or shown as it was.
void MouseModeChanged(int widthPx, int heightPx);

// Back to the state at program start: hidden (count -1), at (0, 0), no buttons, range 640 x 480,
// the arrow.
void ResetMouse();

}  // namespace host
