// IconPalette: a grid of 16 x 16 icons, each cell a radio, momentary or toggle switch (the tool
// bar). The caller owns the icons, the cell states and the commands, and keeps the states in
// them between uses.
#pragma once

#include <cstdint>

#include "ui/View.h"

// Bits of a cell state byte: bit 0 is the down bit, the rest the cell's type.
inline constexpr uint8_t csDown = 0x01;
inline constexpr uint8_t csRadio = 0x02;      // one radio cell of the palette is down at a time
inline constexpr uint8_t csMomentary = 0x04;  // down while held, fires once
inline constexpr uint8_t csToggle = 0x08;     // flips with every press

class IconPalette : public View {
  public:
    // Bounds (x, y, x + columns * cellWidth - 1, y + rows * cellHeight - 1). icons: 32 bytes a
    // cell (16 rows of two bytes, bit 7 of the first byte leftmost), in cell order.
    IconPalette(int x, int y, uint8_t columns, uint8_t rows, uint8_t cellWidth, uint8_t cellHeight,
                const uint8_t* icons, uint8_t* cellStates, const uint16_t* commands);

    // Every cell, or only redrawCell when it is not -1.
    void Draw() override;
    // A press over a cell presses it.
    void HandleEvent(Event& event) override;

    // Presses cell index as a click would: activates it and, for a radio cell, releases the
    // previous radio cell.
    // With sfSilent set around the call the application changes the palette without hearing
    // about it.
    void PressCell(int index);
    // The cell under the pointer position (x, y), or -1 outside the grid.
    int CellAt(int x, int y) const;
    int CellCount() const { return columns * rows; }

    uint8_t columns, rows;
    const uint8_t* icons;
    uint8_t* cellStates;
    const uint16_t* commands;
    uint8_t cellWidth, cellHeight;
    uint8_t current = 0;      // the last radio cell pressed
    int16_t redrawCell = -1;  // the cell to repaint alone; -1 repaints all

  private:
    void DrawCell(int index);
    void Activate(int index);
    void Deactivate(int index);
    void RepaintCell(int index);
};
