// TextViewer: a scroller that shows a whole text held in memory, line by line, with the inline
// markup of the help and notice texts. A "^" introduces a code letter:
//   ^B bold on/off (every glyph drawn twice, one pixel apart)    ^I italic on/off (no visible effect)
//   ^C + letter: text colour A = 0 ... P = 15                     ^U double underline on/off
//   ^u single underline on/off                                    ^L (capital only) a rule under the line
// Lines end with a carriage return; a line feed after it takes no room. The text is outside
// input: any bytes, a "^" at the very end, unknown code letters; nothing reads past the zero
// byte that ends it.
//
// Also LoadTextFile, which reads a whole text file into one zero-terminated heap block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Scroller.h"

// Style bits (TextViewer::style).
inline constexpr uint8_t tsSunken = 0x08;        // with tsFramed: a sunken box instead of the frame
inline constexpr uint8_t tsFramed = 0x10;        // interior filled in colour 5 inside a frame
inline constexpr uint8_t tsNoLineBreaks = 0x04;  // carriage returns do not break lines

// The most bytes of a file LoadTextFile keeps, and the most lines (the viewer's extent must fit
// the 16-bit screen coordinates: 16 pixels per line).
inline constexpr size_t kMaxTextFileBytes = 65534;
inline constexpr int kMaxTextLines = 2040;

enum class TextLoad : uint8_t {
    loaded,   // the whole file
    cut,      // the file was longer than the viewer can hold; a closing note marks the cut
    missing,  // no such file (or unreadable): the text is empty
};

// The file's bytes followed by a zero byte; never null (a missing file gives an empty text).
// A file beyond kMaxTextFileBytes bytes or kMaxTextLines lines is cut at the end of the last line
// that fits, and the line "^L" and a note that the rest is not shown are added.
std::unique_ptr<char[]> LoadTextFile(const std::string& name, TextLoad* result = nullptr);

// The measured size of a text: the longest line in 8-pixel columns (+1; "^" counts -1 so that a
// two-character code adds nothing) and the carriage returns + 3.
struct TextExtent {
    int columns = 0;
    int lines = 0;
};
TextExtent MeasureText(const char* text);

class TextViewer : public Scroller {
  public:
    // text must outlive the viewer (the window that shows it owns it when ownsText is set).
    TextViewer(const char* text, uint8_t style, bool ownsText);

    // The scroller's, and the first drawn line found again for the new top edge.
    void ChangeBounds(const Rect& rect) override;
    void Draw() override;
    // Finds the first line that reaches into the viewer (skipping whole lines above it), then
    // the scroller's ScrollTo.
    void ScrollTo(int x, int y) override;

    // Points the viewer at another text (the window does this before it frees an owned text).
    void SetText(const char* newText);

    bool ownsText;
    uint8_t style;
    const char* text;
    const char* firstChar;  // first character of the first line that is drawn
    int16_t columns = 0;
    int16_t lines = 0;
    int16_t lineY = 0;  // screen row of the top of the line at firstChar
    uint8_t textColour = 1;

  private:
    void FindFirstLine(int y);
};
