// The Surface Attributes dialog ("Poly>"): the flags new polygons get (CurrentFlags), the
// current and second attribute colours, and the buttons that give the selected polygons the
// colour, the flags or both.
#pragma once

#include <array>
#include <cstdint>

#include "ui/Group.h"

class EditView;
class PaletteGrid;
class ScrollBar;
class TextButton;

// The dialog's id in the view area: a second "Poly>" brings the open one to the front.
inline constexpr int16_t kIdSurfaceDialog = 1535;

// The latch buttons' commands, one per flag.
inline constexpr uint16_t cmToggleDoubleSided = 1087;
inline constexpr uint16_t cmToggleSmooth = 1088;
inline constexpr uint16_t cmToggleAbsColour = 1089;
inline constexpr uint16_t cmToggleOutline = 1090;
// The apply buttons, carried out by the executor on the selected polygons.
inline constexpr uint16_t cmApplyColour = 7307;
inline constexpr uint16_t cmApplyFlags = 7308;
inline constexpr uint16_t cmApplyColourAndFlags = 7309;
// "Dismis".
inline constexpr uint16_t cmDismiss = 12;

// The flag bit a latch command toggles, 0 for any other command.
uint8_t FlagOfToggle(uint16_t command);

class SurfaceDialog : public Group {
  public:
    static constexpr int kWidth = 250, kHeight = 220;
    // Bounds (x, y, x + 250, y + 220); view: the context of the apply commands.
    SurfaceDialog(int x, int y, EditView& view);
    void Draw() override;
    void HandleEvent(Event& event) override;

    // The palette row the grid's scroll bar value shows first: the bar counts palette entries,
    // the grid scrolls by rows of four and stops where its last row is the palette's last.
    static int FirstRowFor(int barValue);

    EditView& view;
    PaletteGrid* grid = nullptr;
    ScrollBar* gridBar = nullptr;
    std::array<TextButton*, 4> flagButtons{};  // Abs. Colour, OutLined, Smooth Shaded, Double Sided
    std::array<ScrollBar*, 4> levelBars{};     // "D", "A", "S", "O"
};
