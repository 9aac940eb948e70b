// IconPalette: drawing the cells and pressing them.
#include "ui/IconPalette.h"

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"

namespace {
// Turns a pointer press over a grid into a change of one cell's state byte, a repaint and a
// command to the owner. HandleEvent finds the cell, PressCell separates radio cells from the
// others, and Activate and Deactivate edit the caller's state bytes before repainting them.
// redrawCell tells Draw to paint a single cell, so it has to return to -1 afterwards or a later
// full draw would paint just that cell.
constexpr int kIconBytes = 32;
}

IconPalette::IconPalette(int x, int y, uint8_t columns, uint8_t rows, uint8_t cellWidth, uint8_t cellHeight,
                         const uint8_t* icons, uint8_t* cellStates, const uint16_t* commands)
    : columns(columns),
      rows(rows),
      icons(icons),
      cellStates(cellStates),
      commands(commands),
      cellWidth(cellWidth),
      cellHeight(cellHeight) {
    // Bounds are inclusive, hence the -1: two columns of 20 pixels at x = 10 span 10 to 49.
    Assign(bounds, x, y, x + columns * cellWidth - 1, y + rows * cellHeight - 1);
}

void IconPalette::DrawCell(int index) {
    // Cells are numbered row by row: with 4 columns, index 6 is column 2 of row 1.
    const int x = bounds.x1 + (index % columns) * cellWidth;
    const int y = bounds.y1 + (index / columns) * cellHeight;
    const uint8_t* icon = icons != nullptr ? icons + index * kIconBytes : nullptr;
    if ((cellStates[index] & csDown) != 0) {
        // The sunken box stops one pixel short at the right and bottom, and the two lines in
        // colour 1 fill that strip. The icon sits two pixels further right and down than in the
        // raised state, so the cell seems to sink.
        DrawSunkenBox(x, y, x + cellWidth - 2, y + cellHeight - 2);
        DrawColour = 5;
        if (icon != nullptr)
            Driver.DrawMask(static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 3), icon, 2, 16);
        DrawColour = 1;
        Driver.DrawHLine(static_cast<int16_t>(x), static_cast<int16_t>(x + cellWidth - 1),
                         static_cast<int16_t>(y + cellHeight - 1));
        Driver.DrawVLine(static_cast<int16_t>(x + cellWidth - 1), static_cast<int16_t>(y),
                         static_cast<int16_t>(y + cellHeight - 1));
    } else {
        DrawRaisedBox(x, y, x + cellWidth - 1, y + cellHeight - 1);
        DrawColour = 6;
        if (icon != nullptr)
            Driver.DrawMask(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), icon, 2, 16);
    }
}

void IconPalette::Draw() {
    if (redrawCell >= 0 && redrawCell < CellCount()) {
        DrawCell(redrawCell);
        return;
    }
    for (int i = 0; i < CellCount(); ++i) DrawCell(i);
}

int IconPalette::CellAt(int x, int y) const {
    if (cellWidth == 0 || cellHeight == 0 || !Contains(bounds, x, y)) return -1;
    // One pixel in from the edge, as the cells are laid out; the first row and column take the
    // edge pixel too (the division truncates toward zero).
    const int column = (x - bounds.x1 - 1) / cellWidth;
    const int row = (y - bounds.y1 - 1) / cellHeight;
    if (column >= columns || row >= rows) return -1;
    return row * columns + column;
}

void IconPalette::RepaintCell(int index) {
    redrawCell = static_cast<int16_t>(index);
    DrawView(this);
}

void IconPalette::Activate(int index) {
    const uint8_t s = cellStates[index];
    const uint8_t type = static_cast<uint8_t>(s & ~csDown);
    uint8_t next = s;
    if (type == csMomentary) {
        cellStates[index] = static_cast<uint8_t>(s | csDown);
        RepaintCell(index);
        NotifyOwner(this, commands[index]);
        WaitWhileInside(bounds);
        // Clears the bit in the current byte instead of writing s back, since the array is the
        // caller's and may have changed during the notification.
        cellStates[index] = static_cast<uint8_t>(cellStates[index] & ~csDown);
        RepaintCell(index);
    } else if (type == csToggle) {
        next = static_cast<uint8_t>(s ^ csDown);
    } else if (type == csRadio) {
        next = static_cast<uint8_t>(s | csDown);
    }
    // A radio cell that is already down yields next equal to its state, so holding the button over
    // it sends no further command.
    if (next != cellStates[index]) {
        cellStates[index] = next;
        RepaintCell(index);
        NotifyOwner(this, commands[index]);
        // Holding the button must not toggle the cell again on the next poll.
        if (type == csToggle) WaitWhileInside(bounds);
    }
    redrawCell = -1;
}

void IconPalette::Deactivate(int index) {
    const uint8_t s = cellStates[index];
    // The type test also covers the initial current of 0 when cell 0 is not a radio cell.
    if ((s & ~csDown) != csRadio || index == current) return;
    const uint8_t next = static_cast<uint8_t>(s & ~csDown);
    if (next != s) {
        cellStates[index] = next;
        RepaintCell(index);
    }
    redrawCell = -1;
}

void IconPalette::PressCell(int index) {
    if (index < 0 || index >= CellCount()) return;
    // current is the last radio cell pressed: a toggle or momentary cell leaves the tool that
    // the radio cells choose as it is.
    if ((cellStates[index] & ~csDown) != csRadio) {
        Activate(index);
        return;
    }
    const int previous = current;
    // Set before Deactivate, which spares the cell that current names. With cell 2 down and cell 5
    // pressed, 5 goes down and notifies the owner first, then 2 is released.
    current = static_cast<uint8_t>(index);
    Activate(index);
    if (previous < CellCount()) Deactivate(previous);
}

void IconPalette::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if ((event.what & (evMouseDown | evMouseHeld)) == 0) return;
    const int index = CellAt(MouseState.x, MouseState.y);
    if (index >= 0) PressCell(index);
}
