// PaletteGrid: the palette entries as coloured cells. The left button picks the foreground
// colour, the right button the background colour (marked "F" and "B"); the grid tells its owner
// 403 when either changes. A double click, or command 404, opens the colour editor for the
// foreground colour in the host group (id 100, so a second request brings it to the front).
#pragma once

#include <cstdint>

#include "ui/View.h"

class ColourEditor;
class Group;

inline constexpr uint16_t cmColourPicked = 403;
inline constexpr uint16_t cmOpenColourEditor = 404;
inline constexpr int16_t kColourEditorId = 100;

class PaletteGrid : public View {
  public:
    // Bounds (x, y, x + cellWidth * columns - 1, y + cellHeight * rows + 1). foreground and
    // background belong to the application; host receives the editor.
    PaletteGrid(int x, int y, int cellWidth, int cellHeight, int columns, int rows, uint8_t* foreground,
                uint8_t* background, Group* host);
    // An open editor forgets the grid (it must not call back into a destroyed grid).
    ~PaletteGrid() override;

    void Draw() override;
    void HandleEvent(Event& event) override;

    // The palette entry under screen point (x, y) with the current scrolling.
    int EntryAt(int x, int y) const;
    // Opens the editor for the foreground colour, or brings the open one to the front.
    void OpenEditor();

    ColourEditor* editor = nullptr;
    Group* host;
    uint8_t columns;
    uint8_t rows;
    uint8_t* foreground;
    uint8_t* background;
    int16_t cellWidth;
    int16_t cellHeight;
    int16_t firstRow = 0;

  private:
    void DrawLetter(int index, const char* letter);
};
