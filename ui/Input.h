// Mouse and keyboard input: the global MouseState refreshed by every poll (position, buttons,
// the snapped position and the edges: pressed, released, click, double click, moved), the snap
// grid, the last key read, the BIOS tick count and keyboard flags, and the pointer services of
// the mouse driver (show, hide, shape, position, range).
//
// Module-wide state. MouseState: written by MousePoll (and InitMouseState), read by the event
// loop and by every widget or view that tracks the mouse. SnapGrid: written by the editing
// views. KeyChar, KeyScan: written by ReadKey, read by key handlers. ResetInputState puts them
// all back to their start-up values (tests).
#pragma once

#include <cstdint>

#include "records/Rect.h"

struct MouseRecord {
    int16_t x = 0, y = 0;                  // pointer position in screen pixels, as the driver reports it
    uint16_t buttons = 0;                  // driver button bits (1 left, 2 right, 4 middle); 0 when none
    int16_t snapX = 0, snapY = 0;          // position snapped to the grid
    int16_t prevSnapX = 0, prevSnapY = 0;  // snapX, snapY of the previous poll
    int16_t prevX = 0, prevY = 0;
    uint16_t prevButtons = 0;
    int16_t dx = 0, dy = 0;    // x - prevX, y - prevY
    bool pressed = false;      // buttons changed and some button is now down
    bool released = false;     // some button was down and none is now
    bool click = false;        // released before the click deadline
    bool doubleClick = false;  // a click before the double-click deadline inside the box
    bool moved = false;
    bool snapMoved = false;
    uint16_t clickDeadline = 0;        // tick count until which a release counts as a click
    uint16_t doubleClickDeadline = 0;  // tick count until which a click completes a double click
    Rect doubleClickBox{};             // (x - 2, y - 2, x + 2, y + 2) around the previous click
};

// Driver button bits.
inline constexpr uint16_t mbLeft = 1;
inline constexpr uint16_t mbRight = 2;
inline constexpr uint16_t mbMiddle = 4;

// Ticks a press may last and still be a click; ticks from one click to the next of a double
// click; half the side of the double-click box.
inline constexpr uint16_t kClickTicks = 3;
inline constexpr uint16_t kDoubleClickTicks = 6;
inline constexpr int kDoubleClickSlack = 2;

struct SnapGridRecord {
    int16_t originX = 0, originY = 0;
    int16_t stepX = 1, stepY = 1;
};

extern MouseRecord MouseState;
extern SnapGridRecord SnapGrid;
// Character of the last key read (0 for extended keys) and its scan code.
extern uint8_t KeyChar;
extern uint8_t KeyScan;

// Key codes the toolkit's widgets act on.
inline constexpr uint8_t kcBackspace = 8;
inline constexpr uint8_t kcTab = 9;
inline constexpr uint8_t kcEnter = 13;
inline constexpr uint8_t kcEsc = 27;
inline constexpr uint8_t scHome = 0x47;
inline constexpr uint8_t scUp = 0x48;
inline constexpr uint8_t scPageUp = 0x49;
inline constexpr uint8_t scLeft = 0x4B;
inline constexpr uint8_t scRight = 0x4D;
inline constexpr uint8_t scEnd = 0x4F;
inline constexpr uint8_t scDown = 0x50;
inline constexpr uint8_t scPageDown = 0x51;
inline constexpr uint8_t scDelete = 0x53;
inline constexpr uint8_t scCtrlLeft = 0x73;
inline constexpr uint8_t scCtrlRight = 0x74;

// Bits of the BIOS keyboard-flags byte.
inline constexpr uint8_t kfRightShift = 0x01;
inline constexpr uint8_t kfLeftShift = 0x02;
inline constexpr uint8_t kfShift = kfRightShift | kfLeftShift;
inline constexpr uint8_t kfInsert = 0x80;

// A pointer shape: 16 screen-mask words, then 16 cursor-mask words (bit 15 leftmost pixel).
struct PointerShape {
    int16_t hotX = 0, hotY = 0;
    uint16_t masks[32] = {};
};

extern const PointerShape ArrowPointer;        // hot spot (0, 0): the normal pointer
extern const PointerShape HourglassPointer;    // hot spot (1, 1): long operations
extern const PointerShape ArrowPointerOffset;  // the arrow with hot spot (1, 1)
extern const PointerShape TargetPointer;       // "TO" over a down arrow, hot spot (8, 15)

// ---- mouse driver services -------------------------------------------------------------------
bool MouseReset();
void ShowPointer();
void HidePointer();
void SetPointerPos(int x, int y);
// Confines the pointer to the rectangle.
void SetPointerRange(int x1, int y1, int x2, int y2);
void SetPointerRange(const Rect& r);
// Installs a shape and nudges the pointer so that the driver redraws it with the new one.
void SetPointerShape(const PointerShape& shape);

// ---- polling -----------------------------------------------------------------------------------
// One poll: position, buttons, snapping, edges, click and double click.
void MousePoll();
// MousePoll that keeps the positions (x, y, snap, prev) of before the call.
void MousePollButtons();
// Polls until no button is down.
void WaitRelease();
// The buttons when x <= pointer x <= x + w and y <= pointer y <= y + h, otherwise 0xFF.
uint16_t ButtonsIn(int x, int y, int w, int h);
// Start-up: both deadlines already past, so no click is pending.
void InitMouseState();
// The position snapped to the grid: ((v - origin) div step) * step + origin when step > 1.
int16_t SnapCoordinate(int value, int origin, int step);

// ---- keyboard and clock ----------------------------------------------------------------------
bool KeyPressed();
// KeyPressed that also gives the waiting key's character and scan code (it stays waiting).
bool PeekKey(uint8_t& character, uint8_t& scan);
// Waits for a key; stores its character in KeyChar and its scan code in KeyScan.
void ReadKey();
// The BIOS keyboard-flags byte (shift states, Insert toggle).
uint8_t KeyboardFlags();
// The low 16 bits of the BIOS timer tick count (about 18.2 per second).
uint16_t Ticks();

// Start-up values of MouseState, SnapGrid, KeyChar and KeyScan (tests).
void ResetInputState();
