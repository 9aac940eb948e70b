// PaletteGrid: the swatches with the XOR letters, picking with both buttons, scrolling, and
// opening the colour editor.
#include "ui/PaletteGrid.h"

#include <algorithm>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/ColourEditor.h"
#include "ui/EventLoop.h"
#include "ui/Group.h"
#include "ui/Input.h"
#include "ui/ValueView.h"

namespace {

int16_t I16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

PaletteGrid::PaletteGrid(int x, int y, int cellWidth, int cellHeight, int columns, int rows,
                         uint8_t* foreground, uint8_t* background, Group* host)
    : host(host),
      columns(static_cast<uint8_t>(std::clamp(columns, 1, 255))),
      rows(static_cast<uint8_t>(std::clamp(rows, 1, 255))),
      foreground(foreground),
      background(background),
      cellWidth(static_cast<int16_t>(std::max(cellWidth, 1))),
      cellHeight(static_cast<int16_t>(std::max(cellHeight, 1))) {
    Assign(bounds, x, y, x + this->cellWidth * this->columns - 1, y + this->cellHeight * this->rows + 1);
}

PaletteGrid::~PaletteGrid() {
    if (editor != nullptr) editor->grid = nullptr;
}

int PaletteGrid::EntryAt(int x, int y) const {
    return columns * firstRow + columns * ((y - bounds.y1 - 1) / cellHeight) +
           (x - bounds.x1 - 1) / cellWidth;
}

void PaletteGrid::DrawLetter(int index, const char* letter) {
    const int row = index / columns - firstRow;
    if (row < 0 || row >= rows) return;  // the cell is scrolled out of the grid
    Driver.DrawText(I16(bounds.x1 + 1 + (index % columns) * cellWidth), I16(bounds.y1 + 1 + row * cellHeight),
                    letter);
}

void PaletteGrid::Draw() {
    const Rect& b = bounds;
    DrawColour = 5;
    Driver.DrawHLine(b.x1, b.x2, b.y1);
    DrawSwatchGrid(b.x1, I16(b.y1 + 1), cellWidth, cellHeight, columns, rows,
                   static_cast<uint8_t>(columns * firstRow));
    DrawColour = 1;
    Driver.DrawHLine(b.x1, b.x2, b.y2);
    // Exclusive or keeps the letters readable on every colour.
    WriteMode = wmXor;
    DrawColour = 1;
    DrawLetter(*foreground, "F");
    DrawLetter(*background, "B");
    WriteMode = wmReplace;
}

void PaletteGrid::OpenEditor() {
    if (host == nullptr) return;
    // A second request finds the open editor under its id and brings it to the front.
    View* shown = InsertChild(
        *host,
        std::make_unique<ColourEditor>(host->bounds.x1 + 100, host->bounds.y1 + 100, *foreground, this),
        plCentre, kColourEditorId);
    auto* found = dynamic_cast<ColourEditor*>(shown);
    if (found == nullptr) return;  // a view of another kind holds the id
    // An editor left open by a grid that has gone since is adopted: it reports to this grid
    // from now on, and no other grid keeps a link to it.
    if (found->grid != nullptr && found->grid != this) found->grid->editor = nullptr;
    found->grid = this;
    editor = found;
}

void PaletteGrid::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if ((event.what & evMouse) != 0) {
        const uint16_t buttons = MouseState.buttons;
        if (buttons != 0) {
            const int i = EntryAt(MouseState.x, MouseState.y);
            bool changed = false;
            if (i >= 0 && i <= 255) {
                if (buttons == mbLeft && i != *foreground) {
                    *foreground = static_cast<uint8_t>(i);
                    changed = true;
                }
                if (buttons == mbRight && i != *background) {
                    *background = static_cast<uint8_t>(i);
                    changed = true;
                }
            }
            if (changed) {
                if (editor != nullptr) editor->ShowColour(static_cast<uint8_t>(i));
                DrawView(this);
                NotifyOwner(this, cmColourPicked);
            }
        }
        if (MouseState.doubleClick) OpenEditor();
        event.what = 0;
        return;
    }
    if (event.what != evCommand) return;
    if (event.command == cmValueChanged) {
        if (const auto* bar = dynamic_cast<const ValueView*>(event.info)) {
            firstRow = static_cast<int16_t>(std::max(bar->Value(), 0));
            DrawView(this);
            event.what = 0;
        }
    } else if (event.command == cmOpenColourEditor) {
        event.what = 0;
        OpenEditor();
    }
}
