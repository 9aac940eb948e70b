// ColourEditor: three sliders that edit one palette entry in red, green and blue or in hue,
// saturation and value, a swatch of the colour, and Fade, Swap and Copy with a second entry
// picked on the palette grid under the target pointer. Changes are live; "Ok" keeps them and
// "Cancel" puts back the whole palette as it was when the editor opened.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Group.h"

class PaletteGrid;
class ScrollTrack;
class ScrollBar;
class TextButton;

// The editor's own commands (sent by its buttons to itself).
inline constexpr uint16_t cmColourOk = 300;
inline constexpr uint16_t cmColourCancel = 301;
inline constexpr uint16_t cmColourFade = 302;
inline constexpr uint16_t cmColourCopy = 303;
inline constexpr uint16_t cmColourSwap = 304;
inline constexpr uint16_t cmColourRgb = 305;
inline constexpr uint16_t cmColourHsv = 306;

// Slider modes (ColourEditor::mode).
inline constexpr uint8_t cmodeRgb = 0;
inline constexpr uint8_t cmodeHsv = 1;

class ColourEditor : public Group {
  public:
    // Bounds (x, y, x + 170, y + 230); edits entry colourIndex; grid may be null (no Fade, Swap
    // or Copy then).
    ColourEditor(int x, int y, uint8_t colourIndex, PaletteGrid* grid);
    ~ColourEditor() override;

    void Draw() override;
    void HandleEvent(Event& event) override;

    // Edits entry i: the sliders are loaded from it (in the current mode) without reporting
    // back, and only the swatch and the sliders are repainted.
    void ShowColour(uint8_t i);

    // The three components the sliders show (0 ... 63, or the HSV scale in mode 1).
    int Component(int k) const;

    PaletteGrid* grid;
    ScrollTrack* sliders[3] = {};
    ScrollBar* sliderBars[3] = {};
    TextButton* rgbButton = nullptr;
    TextButton* hsvButton = nullptr;
    uint8_t current;
    uint8_t mode = cmodeRgb;
    std::unique_ptr<uint8_t[]> savedPalette;  // ColourCount * 3 bytes
    int savedCount = 0;                       // entries in savedPalette
    bool silent = false;

  private:
    void SlidersChanged();
    void SwitchMode(uint8_t newMode, TextButton* released);
    void PickTarget(uint16_t command);
    void Close(bool restore);
};
