// StaticText: wrapping and drawing.
#include "ui/StaticText.h"

#include "gfx/DriverTable.h"

int WrapLine(const char*& cursor, int maxChars) {
    if (cursor == nullptr) return 0;
    const char* start = cursor;
    const char* p = start;
    const char* lastSpace = nullptr;
    int count = 0;
    while (*p != '\0' && count <= maxChars) {
        if (*p == ' ') lastSpace = p;
        ++p;
        ++count;
    }
    if (*p != '\0' && *p != ' ' && lastSpace != nullptr && lastSpace != start) {
        // Stopped inside a word: break before the last space, which starts the next line.
        cursor = lastSpace;
        return static_cast<int>(lastSpace - start);
    }
    // The end of the text, a full line ending at a space, or a word too long for a line (cut
    // there so that the walk always advances).
    if (p == start && *p != '\0') ++p;
    cursor = p;
    return static_cast<int>(p - start);
}

int WrappedHeight(int width, const char* text) {
    const int maxChars = width / 8 - 1;
    int lines = 0;
    for (const char* cursor = text; cursor != nullptr && *cursor != '\0';) {
        WrapLine(cursor, maxChars);
        ++lines;
    }
    return 16 * lines;
}

StaticText::StaticText(int x1, int y1, int x2, int y2, uint8_t flags, const char* text)
    : flags(flags), text(text) {
    Assign(bounds, x1, y1, x2, y2);
    int lines = 0;
    for (const char* cursor = text; cursor != nullptr && *cursor != '\0';) {
        WrapLine(cursor, MaxChars());
        ++lines;
    }
    lineCount = static_cast<uint8_t>(lines > 255 ? 255 : lines);
}

int StaticText::MaxChars() const {
    return Width(bounds) / 8 - 1;
}

void StaticText::Draw() {
    if (text == nullptr) return;
    DrawColour = 1;
    int y = (flags & stCentreVertically) != 0 ? bounds.y1 + HalfHeight(bounds) - 8 * lineCount + 1
                                              : bounds.y1 + 3;
    const int maxChars = MaxChars();
    for (const char* cursor = text; *cursor != '\0'; y += 16) {
        const char* line = cursor;
        const int length = WrapLine(cursor, maxChars);
        const int x = (flags & stCentreHorizontally) != 0 ? bounds.x1 + HalfWidth(bounds) - 4 * length + 1
                                                          : bounds.x1 + 3;
        Driver.DrawChars(static_cast<int16_t>(x), static_cast<int16_t>(y), line, length);
    }
}
