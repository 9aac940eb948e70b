// InputLine: caret and selection, drawing with the selection colours and scroll arrows, mouse
// selection by dragging and the editing keys.
#include "ui/InputLine.h"

#include <algorithm>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "records/UiFont.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"

namespace {

// The scroll indicators: 8 x 8 arrows.
constexpr uint8_t kArrowRight[8] = {0x20, 0x30, 0x38, 0x3C, 0x3C, 0x38, 0x30, 0x20};
constexpr uint8_t kArrowLeft[8] = {0x04, 0x0C, 0x1C, 0x3C, 0x3C, 0x1C, 0x0C, 0x04};

// Clamps rather than wraps: in a long text scrolled far to the right, tx - w0 can fall below
// -32768, and a wrapped value would land on the positive side.
int16_t I16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

InputLine::InputLine(int x, int y, std::string_view initial, int visibleChars, int maxLength)
    : text(initial.substr(0, static_cast<size_t>(std::clamp(maxLength, 1, kMaxPathLength)))),
      visibleChars(static_cast<uint8_t>(std::clamp(visibleChars, 1, 255))),
      maxLength(static_cast<int16_t>(std::clamp(maxLength, 1, kMaxPathLength))) {
    // Reads the clamped member, which the unclamped parameter of the same name hides. With 20
    // visible characters x2 is x + 187, so the area between the two 14-pixel margins is 160 pixels
    // wide, 8 for each character.
    Assign(bounds, x, y, x + 8 * this->visibleChars + 27, y + 22);
    options = ofSelectable | ofFirstClick | ofTabStop;
}

Rect InputLine::TextArea() const {
    Rect r;
    Assign(r, bounds.x1 + kMargin, bounds.y1 + 2, bounds.x2 - kMargin, bounds.y2 - 2);
    return r;
}

void InputLine::ScrollToCaret() {
    // The caret may stand just behind the last visible character. With visibleChars 10 and first
    // 1, position 11 does not scroll, while position 12 moves first to 2.
    if (cursor > first + visibleChars) first = static_cast<int16_t>(cursor - visibleChars);
    if (first >= cursor) first = cursor;
    if (first < 1) first = 1;
}

void InputLine::SetCursor(int pos, bool collapse) {
    // The limit comes from the text as it is now, so callers change the text before they move the
    // caret.
    pos = std::clamp(pos, 1, Length() + 1);
    if (pos == cursor) {
        // A plain move to where the caret stands (Home at the start, a click on the caret) still
        // drops the selection: otherwise Home, Shift+End and Del, the usual way to clear the
        // line, would extend the old selection from its far end and leave part of the text.
        if (collapse && anchor != cursor) {
            anchor = cursor;
            DrawView(this);
        }
        return;
    }
    // Without collapse the anchor stays put and the selection stretches to the new caret: anchor 3
    // and caret 6 select characters 3 to 5.
    cursor = static_cast<int16_t>(pos);
    ScrollToCaret();
    if (collapse) anchor = cursor;
    DrawView(this);
}

// Deleting at the caret changes the text but not the position, so SetCursor would return without
// painting the shorter text.
void InputLine::PlaceCaret(int pos) {
    cursor = static_cast<int16_t>(std::clamp(pos, 1, Length() + 1));
    anchor = cursor;
    ScrollToCaret();
    DrawView(this);
}

void InputLine::SetText(std::string_view s) {
    s = s.substr(0, static_cast<size_t>(maxLength));
    // An equal text keeps caret, selection and scroll position as they are and costs no redraw.
    if (s == text) return;
    text = s;
    if (cursor > Length() + 1) cursor = static_cast<int16_t>(Length() + 1);
    anchor = cursor;
    // A text shorter than the scrolled-off part would leave the field blank: scroll back.
    if (first > Length() + 1) first = 1;
    ScrollToCaret();
    DrawView(this);
}

void InputLine::SetState(uint8_t bits, bool enable) {
    const uint8_t before = state;
    View::SetState(bits, enable);
    // The exclusive or keeps just the bits that the base call changed, so setting a focus bit that
    // is already set draws nothing.
    if (((before ^ state) & sfFocused) != 0) DrawView(this);
}

void InputLine::Draw() {
    const Rect& b = bounds;
    const Rect area = TextArea();
    const int tx = area.x1;
    const bool focused = (state & sfFocused) != 0;
    Rect clip = area;
    if (IntersectInto(ClipRect, clip)) {
        const ClipScope clipScope(clip);
        // w0 is the offset of the first visible character. Text drawn from tx - w0 starts left of
        // the area, so that this character lands on its left edge and the clip cuts off what was
        // scrolled away.
        const int w0 = TextOffset(text, first);
        const int s = SelectionStart(), e = SelectionEnd();
        const int xs = TextOffset(text, s) - w0;
        const int xe = TextOffset(text, e) - w0;
        const int ty = area.y1 + 2;
        FillColour = 5;
        if (s == e) {
            Driver.FillRect(area.x1, area.y1, area.x2, area.y2);
            DrawColour = 1;
            Driver.DrawText(I16(tx - w0), I16(ty), text);
        } else {
            // The background is filled in three pieces, up to xs - 1, from xe + 1 and the
            // selection between them, so no pixel is painted first in one colour and then in
            // another.
            Driver.FillRect(area.x1, area.y1, I16(tx + xs - 1), area.y2);
            Driver.FillRect(I16(tx + xe + 1), area.y1, area.x2, area.y2);
            // Without focus the selection loses its background, but its characters are still drawn
            // in colour 4.
            FillColour = focused ? 2 : 5;
            Driver.FillRect(I16(tx + xs), area.y1, I16(tx + xe), area.y2);
            const std::string_view all = text;
            DrawColour = 1;
            // Positions are 1-based and substr is 0-based. With s = 3 and e = 6 the pieces are two
            // characters from index 0, the rest from index 5 and, in the selection colour, three
            // from index 2.
            Driver.DrawText(I16(tx - w0), I16(ty), all.substr(0, s - 1));
            Driver.DrawText(I16(tx + xe), I16(ty), all.substr(e - 1));
            DrawColour = 4;
            Driver.DrawText(I16(tx + xs), I16(ty), all.substr(s - 1, e - s));
        }
    }
    FillColour = 5;
    // Both margins are wiped on every draw, which removes arrows that no longer apply. This comes
    // before the caret, which may stand at the edge of the right margin when it follows the last
    // visible character.
    Driver.FillRect(I16(b.x1 + 2), I16(b.y1 + 2), I16(b.x1 + kMargin - 1), I16(b.y2 - 2));
    Driver.FillRect(I16(b.x2 - kMargin + 1), I16(b.y1 + 2), I16(b.x2 - 2), I16(b.y2 - 2));
    if (focused) {
        DrawColour = 1;
        const int x = tx + TextOffset(text, cursor) - TextOffset(text, first);
        DrawTextCursor(I16(x), I16(b.y1 + 3), I16(b.y2 - b.y1 - 5));
    }
    DrawColour = 4;
    const int arrowY = b.y1 + HalfHeight(b) - 4;
    // Length() - first + 1 counts the characters from first to the end. With 30 characters, first
    // 11 and room for 20 it is 20, so nothing is hidden and no arrow appears.
    if (Length() - first + 1 > visibleChars) Driver.DrawGlyph(I16(b.x2 - 10), I16(arrowY), kArrowRight, 8);
    if (first > 1) Driver.DrawGlyph(I16(b.x1 + 2), I16(arrowY), kArrowLeft, 8);
    DrawFrame(b.x1, b.y1, b.x2, b.y2);
}

void InputLine::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if ((event.what & (evMouseDown | evMouseHeld)) != 0) {
        // Dragging selects: only the first round collapses the selection onto the caret.
        bool firstRound = true;
        // The body runs before the buttons are tested, so a click already released by now still
        // places the caret.
        do {
            const std::string_view visible =
                std::string_view(text).substr(std::min<size_t>(first - 1, text.size()));
            // The min above keeps the start within the text, as substr throws beyond the end.
            // CharsToWidth then turns the pixel distance from the text's left edge into a
            // character count, which is added to first; SetCursor holds the sum to the text.
            const int k = CharsToWidth(visible, MouseState.x - bounds.x1 - kMargin);
            SetCursor(first + k, firstRound);
            firstRound = false;
            MousePoll();
        } while (MouseState.buttons != 0);
        event.what = 0;
        return;
    }
    if ((event.what & evKeyDown) == 0) return;
    // A refused key leaves event.what set. Enter sends two notices, cmInputEnter from inside
    // HandleKey and then cmInputKey here.
    if (HandleKey()) {
        event.what = 0;
        NotifyOwner(this, cmInputKey);
    }
}

bool InputLine::HandleKey() {
    const int length = Length();
    // A key with a character is judged by it alone; KeyScan counts only when KeyChar is 0. Typing
    // does not replace a selection, it merely collapses it.
    if (KeyChar != 0) {
        if (KeyChar == kcBackspace) {
            // The selection plays no part: only the character before the caret goes.
            if (cursor > 1) {
                // The caret at 4 stands behind the third character, which has index 2. The caret
                // then moves in any case, so SetCursor redraws.
                text.erase(static_cast<size_t>(cursor - 2), 1);
                SetCursor(cursor - 1, true);
            }
        } else if (KeyChar == kcEnter) {
            NotifyOwner(this, cmInputEnter);
        } else if (KeyChar == kcEsc) {
            // Consumed, nothing else.
        } else if (KeyChar >= 32 && KeyChar <= 126) {
            const char c = static_cast<char>(KeyChar);
            const size_t at = static_cast<size_t>(cursor - 1);
            if ((KeyboardFlags() & kfInsert) != 0) {
                // A full text loses its last character to make room.
                text.insert(at, 1, c);
                // With the caret at the end of a full text the character lost is the one just
                // typed, and SetCursor's limit keeps the caret where it was.
                if (Length() > maxLength) text.pop_back();
            } else if (at < text.size()) {
                text[at] = c;
            } else if (length < maxLength) {
                text.push_back(c);
            }
            SetCursor(cursor + 1, true);
        } else {
            return false;
        }
        return true;
    }
    const bool collapse = (KeyboardFlags() & kfShift) == 0;
    switch (KeyScan) {
        case scHome:
        case scCtrlLeft:
            SetCursor(1, collapse);
            break;
        case scLeft:
            SetCursor(cursor - 1, collapse);
            break;
        case scRight:
            SetCursor(cursor + 1, collapse);
            break;
        case scEnd:
        case scCtrlRight:
            SetCursor(length + 1, collapse);
            break;
        case scDelete: {
            const int s = SelectionStart(), e = SelectionEnd();
            // Nothing stands behind the caret, yet the key still counts as handled.
            if (s == e && cursor > length) break;
            if (s == e) {
                text.erase(static_cast<size_t>(cursor - 1), 1);
                PlaceCaret(cursor);
            } else {
                // With s = 2 and e = 5 three characters go from index 1, and the caret lands where
                // the selection began, whichever end it was on.
                text.erase(static_cast<size_t>(s - 1), static_cast<size_t>(e - s));
                PlaceCaret(s);
            }
            break;
        }
        default:
            return false;
    }
    return true;
}
