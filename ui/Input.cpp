// Mouse and keyboard input over the host's mouse driver, BIOS keyboard and timer.
//
// Sections: pointer shapes, driver services, polling, keyboard and clock, reset.
#include "ui/Input.h"

#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/Timer.h"

// Keeps one shared record of the mouse and the last key read, filled from the host's services.
// MousePoll compares each reading with the one before it to derive movement, button edges, clicks
// and double clicks, so these flags describe a single poll and are overwritten by the next. The
// snap grid is applied during that poll, which means a new grid shows in the snapped position only
// after polling again. The remaining functions are thin calls to the host or build the pointer
// shapes.
MouseRecord MouseState;
SnapGridRecord SnapGrid;
uint8_t KeyChar = 0;
uint8_t KeyScan = 0;

// ---- pointer shapes ----------------------------------------------------------------------------

namespace {

// Builds the masks from a picture: ' ' leaves the screen as it is, '#' paints black (both masks
// clear), 'o' paints white (screen mask clear, cursor mask set).
constexpr PointerShape ShapeFromArt(int hotX, int hotY, const char* const (&rows)[16]) {
    // Every row must hold 16 characters, because the loop indexes all of them. The hourglass's
    // second row, for example, gives screen mask 0xC003 from its outer spaces and cursor mask
    // 0x1FF8 from its ten 'o' pixels; '#' sets neither bit.
    PointerShape shape;
    shape.hotX = static_cast<int16_t>(hotX);
    shape.hotY = static_cast<int16_t>(hotY);
    for (int row = 0; row < 16; ++row) {
        uint16_t screen = 0;
        uint16_t cursor = 0;
        for (int column = 0; column < 16; ++column) {
            const char c = rows[row][column];
            // Column 0 maps to 0x8000 and column 15 to 0x0001.
            const uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
            if (c == ' ') screen = static_cast<uint16_t>(screen | bit);
            if (c == 'o') cursor = static_cast<uint16_t>(cursor | bit);
        }
        shape.masks[row] = screen;
        shape.masks[16 + row] = cursor;
    }
    return shape;
}

constexpr uint16_t kArrowMasks[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,  // screen mask
    0x003F, 0x007F, 0x01FF, 0x10FF, 0xB0FF, 0xF87F, 0xF87F, 0xFCFF,  //
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,  // cursor mask
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,  //
};

// Lets two pointers share the same arrow masks and differ only in the pixel that counts as the
// pointer position.
constexpr PointerShape ArrowWithHotSpot(int hotX, int hotY) {
    PointerShape shape;
    shape.hotX = static_cast<int16_t>(hotX);
    shape.hotY = static_cast<int16_t>(hotY);
    for (int i = 0; i < 32; ++i) shape.masks[i] = kArrowMasks[i];
    return shape;
}

constexpr const char* kHourglassArt[16] = {
    "  ############  ",  //
    "  #oooooooooo#  ",  //
    "  ############  ",  //
    "   #oooooooo#   ",  //
    "   #oooooooo#   ",  //
    "    #oooooo#    ",  //
    "     #oooo#     ",  //
    "      #oo#      ",  //
    "      #oo#      ",  //
    "     #o##o#     ",  //
    "    #oo##oo#    ",  //
    "   #oo####oo#   ",  //
    "   #o######o#   ",  //
    "  ############  ",  //
    "  #oooooooooo#  ",  //
    "  ############  ",  //
};

// "TO" above an arrow whose tip (the hot spot) is the bottom row's middle pixel.
constexpr const char* kTargetArt[16] = {
    "#####  ######   ",  //
    "#ooo#  #oooo#   ",  //
    "##o##  #o##o#   ",  //
    " #o#   #o##o#   ",  //
    " #o#   #o##o#   ",  //
    " #o#   #oooo#   ",  //
    " ###   ######   ",  //
    "       ###      ",  //
    "       #o#      ",  //
    "       #o#      ",  //
    "       #o#      ",  //
    "    ####o####   ",  //
    "     #ooooo#    ",  //
    "      #ooo#     ",  //
    "       #o#      ",  //
    "        #       ",  //
};

}  // namespace

// A const object at namespace scope has internal linkage by default; the extern declarations in
// Input.h are what make these four visible to other files.
const PointerShape ArrowPointer = ArrowWithHotSpot(0, 0);
const PointerShape HourglassPointer = ShapeFromArt(1, 1, kHourglassArt);
const PointerShape ArrowPointerOffset = ArrowWithHotSpot(1, 1);
const PointerShape TargetPointer = ShapeFromArt(8, 15, kTargetArt);

// ---- driver services ---------------------------------------------------------------------------

bool MouseReset() {
    return host::ResetMouseDriver();
}
void ShowPointer() {
    host::ShowMousePointer();
}
void HidePointer() {
    host::HideMousePointer();
}
void SetPointerPos(int x, int y) {
    host::SetMousePosition(x, y);
}

void SetPointerRange(int x1, int y1, int x2, int y2) {
    host::SetMouseHorizontalRange(x1, x2);
    host::SetMouseVerticalRange(y1, y2);
}

void SetPointerRange(const Rect& r) {
    SetPointerRange(r.x1, r.y1, r.x2, r.y2);
}

void SetPointerShape(const PointerShape& shape) {
    // The shape has to be installed before the two moves below, which end at the last polled
    // position, not at one read afresh from the driver.
    host::SetMouseShape(shape.hotX, shape.hotY, shape.masks);
    // The driver redraws the pointer only when it moves.
    SetPointerPos(MouseState.x + 1, MouseState.y);
    SetPointerPos(MouseState.x, MouseState.y);
}

// ---- polling -----------------------------------------------------------------------------------

int16_t SnapCoordinate(int value, int origin, int step) {
    // Steps of 0 or less also return here, which keeps the division below from dividing by zero.
    if (step <= 1) return static_cast<int16_t>(value);
    // With origin 3 and step 8, 20 becomes 17 / 8 * 8 + 3 = 19. Positions below the origin round
    // up towards it: 0 becomes 3.
    return static_cast<int16_t>((value - origin) / step * step + origin);  // truncates toward 0
}

void MousePoll() {
    MouseRecord& m = MouseState;
    // The old values must be saved before ReadMouse overwrites them, as every edge and delta below
    // depends on the pair.
    m.prevX = m.x;
    m.prevY = m.y;
    m.prevButtons = m.buttons;
    m.prevSnapX = m.snapX;
    m.prevSnapY = m.snapY;

    host::ReadMouse(m.x, m.y, m.buttons);

    m.snapX = SnapCoordinate(m.x, SnapGrid.originX, SnapGrid.stepX);
    m.snapY = SnapCoordinate(m.y, SnapGrid.originY, SnapGrid.stepY);

    m.dx = static_cast<int16_t>(m.x - m.prevX);
    m.dy = static_cast<int16_t>(m.y - m.prevY);
    m.moved = m.x != m.prevX || m.y != m.prevY;
    m.snapMoved = m.snapX != m.prevSnapX || m.snapY != m.prevSnapY;

    // Going from two buttons to one is not a release; the last button has to come up.
    m.released = m.prevButtons != 0 && m.buttons == 0;
    // Pressed means some button went down: a second button joining a held one counts, one of
    // two held buttons going up does not.
    m.pressed = (m.buttons & ~m.prevButtons) != 0;

    const uint16_t now = Ticks();
    // A press at tick 100 sets the deadline to 103, so a release at 102 is a click and one at 103
    // is not. A second button going down while the first is held restarts this time.
    if (m.pressed) m.clickDeadline = static_cast<uint16_t>(now + kClickTicks);
    m.click = m.released && now < m.clickDeadline;
    // Tested before the block below sets a new deadline and box, so it compares with the previous
    // click. Each click, a double one included, starts a new period, so a third quick click in
    // place counts as another double click.
    m.doubleClick = now < m.doubleClickDeadline && m.click && Contains(m.doubleClickBox, m.x, m.y);
    if (m.click) {
        m.doubleClickDeadline = static_cast<uint16_t>(now + kDoubleClickTicks);
        Assign(m.doubleClickBox, m.x - kDoubleClickSlack, m.y - kDoubleClickSlack, m.x + kDoubleClickSlack,
               m.y + kDoubleClickSlack);
    }
}

void MousePollButtons() {
    // Restoring x and y means the next MousePoll measures its movement from the old position, so
    // movement seen here is not lost. Buttons, edges, dx, dy and the moved flags stay as this poll
    // set them.
    const MouseRecord before = MouseState;
    MousePoll();
    MouseRecord& m = MouseState;
    m.x = before.x;
    m.y = before.y;
    m.snapX = before.snapX;
    m.snapY = before.snapY;
    m.prevSnapX = before.prevSnapX;
    m.prevSnapY = before.prevSnapY;
    m.prevX = before.prevX;
    m.prevY = before.prevY;
}

void WaitRelease() {
    // Polls at least once, so a stale record with no buttons down cannot end the wait early.
    do {
        MousePoll();
    } while (MouseState.buttons != 0);
}

uint16_t ButtonsIn(int x, int y, int w, int h) {
    const int px = MouseState.x;
    const int py = MouseState.y;
    // Both ends are included: x = 5 and w = 10 accept 5 to 15, which is 11 pixels. The result is 0
    // only when the pointer is inside with no button down, since outside gives the nonzero 0xFF.
    if (x <= px && px <= x + w && y <= py && py <= y + h) return MouseState.buttons;
    return 0xFF;
}

void InitMouseState() {
    MouseState.clickDeadline = kClickTicks;
    MouseState.doubleClickDeadline = kDoubleClickTicks;
}

// ---- keyboard and clock ------------------------------------------------------------------------

bool KeyPressed() {
    return host::KeyWaiting();
}

bool PeekKey(uint8_t& character, uint8_t& scan) {
    host::BiosKey key;
    // With no key waiting, character and scan keep whatever the caller had in them.
    if (!host::PeekKey(key)) return false;
    character = key.character;
    scan = key.scan;
    return true;
}

void ReadKey() {
    // Both globals are replaced together, so a handler must use or copy them before the next
    // ReadKey.
    const host::BiosKey key = host::ReadKey();
    KeyChar = key.character;
    KeyScan = key.scan;
}

uint8_t KeyboardFlags() {
    return host::ShiftState();
}

uint16_t Ticks() {
    return host::TickCount();
}

// ---- reset -------------------------------------------------------------------------------------

void ResetInputState() {
    // InitMouseState has to come after this assignment, which sets both click deadlines to 0.
    MouseState = MouseRecord{};
    InitMouseState();
    SnapGrid = SnapGridRecord{};
    KeyChar = 0;
    KeyScan = 0;
}
