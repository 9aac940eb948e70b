// TextViewer: loading a text file, measuring the markup, finding the first drawn line and
// drawing the text with bold, colours, underlines and rules.
#include "ui/TextViewer.h"

#include <algorithm>
#include <cstring>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "host/Disk.h"
#include "records/UiFont.h"

namespace {

constexpr int kLineHeight = 16;
constexpr int kColumnWidth = 8;
// The widest extent the 16-bit limits can hold; columns beyond are not reachable by scrolling.
constexpr int kMaxTextColumns = 4000;

// What LoadTextFile adds where it cut a file.
constexpr char kCutNote[] = "\r^L\r^CO(The rest of this file is not shown: it is too long.)\r";

constexpr char kEmptyText[] = "";

int16_t I16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// True when the markup sequence at p (p[0] == '^') ends a line: only a capital L does.
bool IsRule(const char* p) {
    return p[1] == 'L';
}

}  // namespace

std::unique_ptr<char[]> LoadTextFile(const std::string& name, TextLoad* result) {
    if (result != nullptr) *result = TextLoad::missing;
    host::File file;
    const int64_t size = file.Open(name, host::FileAccess::read) ? file.Size() : -1;
    if (size < 0) {
        auto empty = std::make_unique<char[]>(1);
        empty[0] = 0;
        return empty;
    }
    const size_t limit = kMaxTextFileBytes - (sizeof kCutNote - 1);
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(size, kMaxTextFileBytes));
    std::unique_ptr<char[]> bytes = std::make_unique<char[]>(wanted + 1);
    size_t got = 0;
    while (got < wanted) {
        const int64_t n = file.Read(bytes.get() + got, static_cast<int64_t>(wanted - got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Keep whole lines while they fit both the byte limit and the line limit (16-bit extent).
    bool cut = static_cast<int64_t>(got) < size || size > static_cast<int64_t>(kMaxTextFileBytes);
    size_t keep = got;
    int lineEnds = 0;
    size_t lastLineEnd = 0;  // bytes up to and including the last carriage return kept
    for (size_t i = 0; i < got; ++i) {
        // A rule takes a line of its own, as a carriage return does.
        if (bytes[i] == '^' && i + 1 < got && bytes[i + 1] == 'L') ++lineEnds;
        if (bytes[i] != '\r') continue;
        if (++lineEnds > kMaxTextLines - 8 || (cut && i >= limit)) {
            cut = true;
            break;
        }
        lastLineEnd = i + 1;
    }
    if (cut) keep = lastLineEnd > 0 ? lastLineEnd : std::min(got, limit);
    if (!cut && static_cast<int64_t>(got) == size) {
        bytes[got] = 0;
        if (result != nullptr) *result = TextLoad::loaded;
        return bytes;
    }
    std::unique_ptr<char[]> text = std::make_unique<char[]>(keep + sizeof kCutNote);
    std::memcpy(text.get(), bytes.get(), keep);
    std::memcpy(text.get() + keep, kCutNote, sizeof kCutNote);  // with its zero byte
    if (result != nullptr) *result = TextLoad::cut;
    return text;
}

TextExtent MeasureText(const char* text) {
    TextExtent extent;
    int width = 0, longest = 0, lineEnds = 0;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '\r') {
            longest = std::max(longest, width);
            width = 0;
            ++lineEnds;
        } else if (*p == '^') {
            // A code takes no room; its letter is part of it (a "^" at the very end is alone).
            if (p[1] == 0) {
                --width;
                continue;
            }
            if (IsRule(p)) {
                longest = std::max(longest, width);
                width = 0;
                ++lineEnds;
            }
            ++p;
        } else {
            ++width;
        }
    }
    longest = std::max(longest, width);
    extent.columns = longest + 1;
    extent.lines = lineEnds + 3;
    return extent;
}

TextViewer::TextViewer(const char* text, uint8_t style, bool ownsText)
    : Scroller(Rect{}), ownsText(ownsText), style(style), text(text != nullptr ? text : kEmptyText) {
    firstChar = this->text;
    const TextExtent extent = MeasureText(this->text);
    columns = static_cast<int16_t>(std::min(extent.columns, kMaxTextColumns));
    lines = static_cast<int16_t>(std::min(extent.lines, kMaxTextLines));
    Assign(limits, 0, 0, kColumnWidth * columns - 1, kLineHeight * lines - 1);
}

void TextViewer::SetText(const char* newText) {
    text = newText != nullptr ? newText : kEmptyText;
    firstChar = text;
    lineY = bounds.y1;
}

void TextViewer::FindFirstLine(int y) {
    int top = bounds.y1 - y;
    firstChar = text;
    textColour = 1;
    if ((style & tsNoLineBreaks) == 0) {
        // Whole lines above the viewer are skipped; drawing starts at most 16 pixels above it.
        const char* p = text;
        while (top < bounds.y1 - kLineHeight && *p != 0) {
            if (*p == '\r') {
                top += kLineHeight;
            } else if (*p == '^' && p[1] != 0) {
                if (IsRule(p)) top += kLineHeight;
                ++p;
            }
            ++p;
        }
        firstChar = p;
    }
    lineY = I16(top);
}

void TextViewer::ScrollTo(int x, int y) {
    FindFirstLine(y);
    Scroller::ScrollTo(x, y);
}

void TextViewer::ChangeBounds(const Rect& rect) {
    Scroller::ChangeBounds(rect);
    FindFirstLine(scrollY);
}

namespace {

// The pen of one drawing pass.
struct Pen {
    int x = 0;
    int y = 0;
    uint8_t colour = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool doubleUnderline = false;
    int underlineStart = 0;
};

// A horizontal run with coordinates beyond the 16-bit range held just outside the clip.
void ClippedHLine(int x1, int x2, int y) {
    x1 = std::clamp(x1, ClipRect.x1 - 1, ClipRect.x2 + 1);
    x2 = std::clamp(x2, ClipRect.x1 - 1, ClipRect.x2 + 1);
    if (y < ClipRect.y1 || y > ClipRect.y2) return;
    Driver.DrawHLine(I16(x1), I16(x2), I16(y));
}

void DrawUnderline(const Pen& pen, bool twice) {
    DrawColour = pen.colour;
    ClippedHLine(pen.underlineStart + 4, pen.x + 4, pen.y + 16);
    if (twice) ClippedHLine(pen.underlineStart + 4, pen.x + 4, pen.y + 18);
}

void DrawOneGlyph(const Pen& pen, uint8_t c) {
    const int x = pen.x + 4;
    const int y = pen.y + 4;
    if (x + 9 < ClipRect.x1 || x > ClipRect.x2 || y > ClipRect.y2 || y + kGlyphRows < ClipRect.y1) return;
    DrawColour = pen.colour;
    Driver.DrawGlyph(I16(x), I16(y), UiFont.glyphs[c], kGlyphRows);
    if (pen.bold) Driver.DrawGlyph(I16(x + 1), I16(y), UiFont.glyphs[c], kGlyphRows);
}

// The colour a ^C letter selects: A ... P (either case) are 0 ... 15; -1 for anything else.
int ColourLetter(uint8_t letter) {
    if (letter >= 'A' && letter <= 'P') return letter - 'A';
    if (letter >= 'a' && letter <= 'p') return letter - 'a';
    return -1;
}

bool IsLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void TextViewer::Draw() {
    const Rect& b = bounds;
    if ((style & tsFramed) != 0) {
        if ((style & tsSunken) != 0) {
            DrawSunkenBox(b.x1, b.y1, b.x2, b.y2);
        } else {
            FillColour = 5;
            Driver.FillRect(I16(b.x1 + 2), I16(b.y1 + 2), I16(b.x2 - 2), I16(b.y2 - 2));
            DrawFrame(b.x1, b.y1, b.x2, b.y2);
        }
    }
    Rect area = b;
    if (!IntersectInto(ScreenRect, area)) return;
    Grow(area, -2, -2);
    if (area.x1 > area.x2 || area.y1 > area.y2 || !IntersectInto(ClipRect, area)) return;
    const ClipScope clipScope(area);

    const int margin = b.x1 - scrollX;
    Pen pen;
    pen.x = margin;
    pen.y = lineY;
    pen.colour = textColour;
    int previousAdvance = 0;
    const char* p = firstChar;
    while (pen.y < b.y2 && *p != 0) {
        const uint8_t c = static_cast<uint8_t>(*p);
        const int a = CharAdvance(c);
        if (c == '^') {
            const uint8_t code = static_cast<uint8_t>(p[1]);
            if (code == 'L') {
                // A rule: the line ends and a groove runs across the viewer under it.
                if (pen.underline) {
                    DrawUnderline(pen, pen.doubleUnderline);
                    pen.underlineStart = margin;
                }
                pen.y += kLineHeight;
                DrawColour = 15;
                DrawGroove(I16(b.x1 + 2), I16(b.x2 - 2), I16(pen.y + 8));
                pen.x = margin;
                previousAdvance = 0;
                p += 2;
                continue;
            }
            if (code != 0) {
                ++p;
                switch (code) {
                    case 'B':
                    case 'b':
                        pen.bold = !pen.bold;
                        break;
                    case 'I':
                    case 'i':
                        pen.italic = !pen.italic;
                        break;
                    case 'C':
                    case 'c': {
                        const uint8_t letter = static_cast<uint8_t>(p[1]);
                        if (IsLetter(letter)) {
                            ++p;
                            if (ColourLetter(letter) >= 0)
                                pen.colour = static_cast<uint8_t>(ColourLetter(letter));
                        }
                        break;
                    }
                    case 'U':
                    case 'u':
                        if (pen.underline) {
                            DrawUnderline(pen, code == 'U');
                            pen.underline = false;
                        } else {
                            pen.underline = true;
                            pen.doubleUnderline = code == 'U';
                            pen.underlineStart = pen.x;
                        }
                        break;
                    default:
                        break;  // an unknown code letter is dropped
                }
            }
            pen.x -= previousAdvance;
        } else if (c == ' ') {
            // Nothing is drawn.
        } else if (c == '\n') {
            pen.x -= previousAdvance;
        } else if (c == '\r' && (style & tsNoLineBreaks) == 0) {
            if (pen.underline) {
                DrawUnderline(pen, pen.doubleUnderline);
                pen.underlineStart = margin;
            }
            pen.x = margin - a;
            pen.y += kLineHeight;
        } else {
            DrawOneGlyph(pen, c);
        }
        pen.x += a;
        previousAdvance = a;
        ++p;
    }
}
