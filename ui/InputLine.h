// InputLine: a one-line editable text field with a caret, a selection, horizontal scrolling and
// insert or overwrite typing (the BIOS Insert toggle). It tells its owner 14 when Enter is pressed
// and 15 after every key it handled.
//
// Positions are 1-based: the caret stands before character cursor (1 ... length + 1); the
// selection is characters min(cursor, anchor) ... max(cursor, anchor) - 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/View.h"

class InputLine : public View {
  public:
    static constexpr int kMaxLength = 255;
    // The longest text a field made for paths holds (the file dialog's name line), so that no
    // path the host can name is cut.
    static constexpr int kMaxPathLength = 4096;
    // The 14-pixel margin on each side that holds the scroll arrows.
    static constexpr int kMargin = 14;

    // Bounds (x, y, x + 8 * visibleChars + 27, y + 22); the text is cut to maxLength characters
    // (255 unless the field is made for paths).
    InputLine(int x, int y, std::string_view text, int visibleChars, int maxLength = kMaxLength);

    // Moves the caret to pos (held to 1 ... length + 1), scrolling it into view; collapse sets
    // the anchor to it. With the caret already there only the collapse happens.
    void SetCursor(int pos, bool collapse = true);
    // Replaces the text when it differs: the caret is pulled back to the end when it lies beyond
    // it, the selection collapses, and the field scrolls so that the caret is visible.
    void SetText(std::string_view s);

    // Redraws the field when the focus bit changes.
    void SetState(uint8_t bits, bool enable) override;
    void Draw() override;
    // Mouse selection by dragging; the editing and caret keys.
    void HandleEvent(Event& event) override;

    const std::string& Text() const { return text; }
    int SelectionStart() const { return cursor < anchor ? cursor : anchor; }
    int SelectionEnd() const { return cursor < anchor ? anchor : cursor; }
    int Length() const { return static_cast<int>(text.size()); }
    // The text area between the margins: x1 + 14 ... x2 - 14, y1 + 2 ... y2 - 2.
    Rect TextArea() const;

    std::string text;
    int16_t cursor = 1;
    int16_t anchor = 1;
    int16_t first = 1;  // first visible character
    uint8_t visibleChars;
    int16_t maxLength;  // typing stops here; inserting pushes the last character out

  private:
    // Puts caret and anchor at pos without SetCursor's early return, scrolls and redraws.
    void PlaceCaret(int pos);
    void ScrollToCaret();
    // Handles one key; false when the key is not the field's.
    bool HandleKey();
};
