// Buttons: drawing, the four behaviours and the hot keys.
#include "ui/Button.h"

#include <cctype>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "records/UiFont.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"

Button::Button(int x, int y, int width, int height, uint8_t fillColour, uint8_t frameWidth, uint8_t kind,
               uint16_t command, uint8_t hotScan)
    : fillColour(fillColour), frameWidth(frameWidth), kind(kind), command(command), hotScan(hotScan) {
    Assign(bounds, x, y, x + width, y + height);
    options = ofSelectable | ofFirstClick | ofAllKeys | ofTabStop;
}

// Compares the state before and after the base call, so setting a focus bit that is already set
// paints nothing. bdFrameOnly is raised just for this one paint; left on, later paints would skip
// the face.
void Button::SetState(uint8_t bits, bool enable) {
    const uint8_t before = state;
    View::SetState(bits, enable);
    if (((before ^ state) & sfFocused) != 0) {
        drawFlags |= bdFrameOnly;
        DrawView(this);
        drawFlags &= static_cast<uint8_t>(~bdFrameOnly);
    }
}

void Button::Draw() {
    const Rect& b = bounds;
    if (frameWidth > 0) {
        DrawColour = (state & sfFocused) != 0 ? 14 : 2;
        DrawNestedOutlines(b.x1, b.y1, b.x2, b.y2, frameWidth);
    }
    // Derived classes test the same flag after calling this method, so their text or picture is
    // left alone too.
    if (FrameOnly()) return;
    FillColour = fillColour;
    // The face is inset by the frame width, so it does not paint over the focus outlines.
    const int f = frameWidth;
    if (IsPressed()) {
        DrawSunkenFace(b.x1 + f, b.y1 + f, b.x2 - f, b.y2 - f);
    } else {
        DrawRaisedFace(b.x1 + f, b.y1 + f, b.x2 - f, b.y2 - f);
    }
}

void Button::Redraw() {
    DrawView(this);
}

// A mouse press is followed here to its end in nested polling loops, so the call may last as long
// as the button is held. Handled events are cleared by setting what to 0.
void Button::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if ((event.what & (evMouseDown | evMouseHeld)) != 0) {
        if (kind == bkPress && (event.what & evMouseDown) == 0) {
            // Fires once per press: the polls while the button stays held do not fire it again.
            event.what = 0;
            return;
        }
        // For a latch this flip is the lasting change of state; for the other kinds it is undone
        // below.
        drawFlags ^= bdPressed;
        Redraw();
        switch (kind) {
            // The owner hears of the change at once. The wait then holds the handler, so that one
            // long press does not toggle the latch again.
            case bkLatch:
                NotifyOwner(this, command);
                WaitWhileInside(bounds);
                break;
            case bkPress:
                NotifyOwner(this, command);
                break;
            // Only tracks the mouse. Leaving the button ends the loop without a release, which
            // cancels the press; the firing comes after the repaint.
            case bkRelease:
                while (MouseInView(this) && !MouseState.released) MousePoll();
                break;
            case bkRepeat: {
                NotifyOwner(this, command);
                const uint16_t start = Ticks();
                while (MouseInView(this) && !MouseState.released) {
                    MousePoll();
                    const bool held = MouseInView(this) && !MouseState.released;
                    // The unsigned 16-bit difference survives a wrap of the tick counter: start
                    // 65535 and now 2 gives 3. As the delay is 2 ticks, repeats begin at a
                    // difference of 3 and then come with every poll.
                    if (held && static_cast<uint16_t>(Ticks() - start) > kRepeatDelayTicks) {
                        NotifyOwner(this, command);
                    }
                }
                break;
            }
            default:
                break;
        }
        if (kind != bkLatch) {
            drawFlags ^= bdPressed;
            Redraw();
        }
        // The command goes last: an owner that closes itself on it takes this button along.
        if (kind == bkRelease && MouseState.released && MouseInView(this)) NotifyOwner(this, command);
        // Only the event is touched from here on, because the button may be gone.
        event.what = 0;
        return;
    }
    // The hot key works without focus, while Enter needs it. A hotScan of 0 is ruled out first, so
    // that a key reporting scan code 0 can not fire a button that has no hot key.
    if ((event.what & evKeyDown) != 0 &&
        ((hotScan != 0 && KeyScan == hotScan) || ((state & sfFocused) != 0 && KeyChar == kcEnter))) {
        if (kind == bkLatch) {
            drawFlags ^= bdPressed;
            Redraw();
        }
        // Cleared before the owner is told, and no member is used after that call.
        event.what = 0;
        NotifyOwner(this, command);
    }
}

uint8_t HotScanFor(char c) {
    // Scan codes of the letter keys A to Z.
    static constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    const unsigned char u = static_cast<unsigned char>(c);
    // The value is made unsigned because isalpha is undefined for negative chars. The limit of 128
    // keeps accented letters of some locales from indexing outside the 26 entries. Both cases of a
    // letter give the same code.
    if (std::isalpha(u) != 0 && u < 128) return kLetterScan[std::toupper(u) - 'A'];
    // Alt+1 .. Alt+9 give 0x78 .. 0x80, Alt+0 gives 0x81.
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1'));
    // Zero needs its own line because its code follows that of 9, though the character comes
    // before 1.
    if (c == '0') return 0x81;
    return 0;
}

TextButton::TextButton(int x, int y, int width, int height, uint8_t fillColour, uint8_t frameWidth,
                       uint8_t kind, uint8_t hotIndex, uint16_t command, std::string_view title)
    : Button(x, y, width, height, fillColour, frameWidth, kind, command, 0),
      title(title.substr(0, kMaxTitle)),
      hotIndex(hotIndex) {
    // The base class is given 0 because the title does not exist yet at that point. The index is
    // checked against the shortened title, so a hot character cut off by kMaxTitle gives no hot
    // key. "Copy" with index 2 takes the o.
    if (hotIndex > 0 && hotIndex <= this->title.size()) hotScan = HotScanFor(this->title[hotIndex - 1]);
}

void TextButton::Draw() {
    Button::Draw();
    if (FrameOnly()) return;
    const int shift = IsPressed() ? 2 : 0;
    // Centres the text, then moves it 2 pixels right and down while pressed. A button 20 high at
    // y1 = 100 has its text at 100 + 10 - 7 = 103, or 105 when pressed.
    const int x = bounds.x1 + HalfWidth(bounds) - TextWidth(title) / 2 + shift;
    const int y = bounds.y1 + HalfHeight(bounds) - 7 + shift;
    DrawColour = 1;
    DrawTextUnderlined(x, y, title, hotIndex);
}

PictureButton::PictureButton(int x, int y, int width, int height, uint8_t fillColour, uint8_t frameWidth,
                             uint8_t kind, uint16_t command, uint8_t hotScan, const uint8_t* picture)
    : Button(x, y, width, height, fillColour, frameWidth, kind, command, hotScan), picture(picture) {}

void PictureButton::Draw() {
    Button::Draw();
    // A null picture leaves the plain face.
    if (FrameOnly() || picture == nullptr) return;
    // An embossed picture that sinks when pressed.
    const int d = IsPressed() ? 3 : 1;
    const int x = bounds.x1 + HalfWidth(bounds) - 3 + d;
    const int y = bounds.y1 + HalfHeight(bounds) - 3 + d;
    // The picture is drawn twice, first in colour 5 and then in colour 1 one pixel up and to the
    // left. The order matters, as the second copy has to lie on top.
    DrawColour = 5;
    Driver.DrawGlyph(static_cast<int16_t>(x), static_cast<int16_t>(y), picture, 8);
    DrawColour = 1;
    Driver.DrawGlyph(static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1), picture, 8);
}
