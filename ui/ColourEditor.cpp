// ColourEditor: construction with the saved palette, the sliders in RGB and HSV, the latch
// buttons, Fade/Swap/Copy with the target pointer, Ok and Cancel.
#include "ui/ColourEditor.h"

#include <algorithm>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "palette/Palette.h"
#include "ui/Button.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"
#include "ui/PaletteGrid.h"
#include "ui/ScrollBar.h"
#include "ui/TitleBar.h"

namespace {

// In the order of sliderBars, so index k here selects slider k. The same keys serve hue,
// saturation and value.
constexpr uint8_t kSliderScans[3] = {0x13, 0x22, 0x30};  // R, G, B
constexpr const char* kRgbLabels[3] = {"R", "G", "B"};
constexpr const char* kHsvLabels[3] = {"H", "S", "V"};

// Limits a coordinate to the 16-bit range instead of letting it wrap: 40000 becomes 32767.
int16_t I16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

// The palette is saved before any control exists that could change it, and the sliders start from
// the entry's red, green and blue, matching the initial mode.
ColourEditor::ColourEditor(int x, int y, uint8_t colourIndex, PaletteGrid* grid)
    : grid(grid), current(colourIndex) {
    Assign(bounds, x, y, x + 170, y + 230);
    options |= ofTiled | ofTopSelect | ofAllKeys | ofTabStop;
    savedCount = PaletteSize();
    // Three bytes per entry, with room for at least one entry even if the palette is empty.
    savedPalette = std::make_unique<uint8_t[]>(static_cast<size_t>(std::max(savedCount, 1)) * 3);
    GetPalette(savedPalette.get());
    const Rect& b = bounds;
    const PaletteColour c = GetColour(current);
    const int components[3] = {c.red, c.green, c.blue};
    for (int k = 0; k < 3; ++k) {
        // The bars run from -63 to 0 and hold the negated component, so a red of 40 is stored as
        // -40. Component turns the sign back, and ShowColour negates again when it loads a value.
        sliderBars[k] = Insert(*this, std::make_unique<ScrollBar>(b.x1 + 5 + 20 * k, b.y1 + 43, 15, 147, -63,
                                                                  0, -components[k], false));
        sliders[k] = sliderBars[k]->track;
    }
    const int bx = b.x2 - 50;
    auto button = [&](int y, uint8_t kind, uint8_t hot, uint16_t command, const char* title) {
        return Insert(*this, std::make_unique<TextButton>(bx, y, 40, 20, 9, 1, kind, hot, command, title));
    };
    button(b.y1 + 40, bkRelease, 1, cmColourFade, "Fade");
    button(b.y1 + 65, bkRelease, 1, cmColourSwap, "Swap");
    button(b.y1 + 90, bkRelease, 2, cmColourCopy, "Copy");
    rgbButton = button(b.y1 + 115, bkLatch, 1, cmColourRgb, "RGB");
    // Shown pressed from the start to agree with cmodeRgb. The two latches act as a pair, and
    // SwitchMode releases the other one.
    rgbButton->drawFlags |= bdPressed;
    hsvButton = button(b.y1 + 140, bkLatch, 1, cmColourHsv, "HSV");
    // "Copy" answers to O and "Cancel" to C, so "Ok" has no hot key of its own.
    Insert(*this,
           std::make_unique<TextButton>(b.x2 - 65, b.y2 - 55, 55, 20, 4, 1, bkRelease, 0, cmColourOk, "Ok"));
    Insert(*this, std::make_unique<TextButton>(b.x2 - 65, b.y2 - 30, 55, 20, 4, 1, bkRelease, 1,
                                               cmColourCancel, "Cancel"));
    TitleBar(*this, "Colour editor");
}

ColourEditor::~ColourEditor() {
    // The back pointer is cleared only if it still names this editor, so that a newer editor on
    // the same grid is not cut off. The grid must still exist here if the pointer is set.
    if (grid != nullptr && grid->editor == this) grid->editor = nullptr;
}

int ColourEditor::Component(int k) const {
    // A slider that has not been created yet counts as 0.
    return sliders[k] != nullptr ? -sliders[k]->value : 0;
}

void ColourEditor::ShowColour(uint8_t i) {
    current = i;
    int components[3];
    if (mode == cmodeHsv) {
        const HsvColour h = ColourToHSV(i);
        components[0] = h.hue;
        components[1] = h.saturation;
        components[2] = h.value;
    } else {
        const PaletteColour c = GetColour(i);
        components[0] = c.red;
        components[1] = c.green;
        components[2] = c.blue;
    }
    // Without this flag, setting the first slider could write a mix of one new and two old
    // components into the palette entry. It also stops an HSV value from being converted back and
    // rounded. While it is set, Draw paints only the swatch.
    silent = true;
    // Limits the component to the range of the bars before negating it.
    for (int k = 0; k < 3; ++k) sliders[k]->SetValue(-std::clamp(components[k], 0, 63));
    DrawView(this);
    silent = false;
}

void ColourEditor::Draw() {
    const Rect& b = bounds;
    if (!silent) {
        DrawRaisedBox(b.x1, I16(b.y1 + 21), b.x2, b.y2);
        DrawColour = 3;
        const char* const* labels = mode == cmodeHsv ? kHsvLabels : kRgbLabels;
        for (int k = 0; k < 3; ++k) Driver.DrawText(I16(b.x1 + 10 + 20 * k), I16(b.y1 + 24), labels[k]);
        DrawColour = 1;
        DrawOutline(I16(b.x2 - 90), I16(b.y1 + 39), I16(b.x2 - 55), I16(b.y1 + 108));
        Group::Draw();
    }
    // Painted with the entry's index, not with a computed colour, and one pixel inside the outline
    // drawn above.
    FillColour = current;
    Driver.FillRect(I16(b.x2 - 89), I16(b.y1 + 40), I16(b.x2 - 56), I16(b.y1 + 107));
}

// Writes all three components on every change, whichever slider moved, reading them as RGB or HSV
// according to the mode.
void ColourEditor::SlidersChanged() {
    if (mode == cmodeRgb) {
        SetColour(current, static_cast<uint8_t>(Component(0)), static_cast<uint8_t>(Component(1)),
                  static_cast<uint8_t>(Component(2)));
    } else {
        HSVToColour(current, static_cast<long double>(Component(0)), static_cast<long double>(Component(1)),
                    static_cast<long double>(Component(2)));
    }
}

void ColourEditor::SwitchMode(uint8_t newMode, TextButton* released) {
    if (mode == newMode) return;  // the latch only changed its own look
    // Set before ShowColour, which reads it to decide how to split the colour. The colour itself
    // stays the same; only its three numbers change.
    mode = newMode;
    ShowColour(current);
    released->drawFlags &= static_cast<uint8_t>(~bdPressed);
    DrawView(released);
    // The slider labels.
    Rect strip;
    Assign(strip, bounds.x1 + 10, bounds.y1 + 21, bounds.x1 + 58, bounds.y1 + 42);
    // A full paint clipped to the strip that holds the labels, at x1 + 10, x1 + 30 and x1 + 50. It
    // has to come after ShowColour has cleared silent, or the labels would be skipped. If the
    // strip is wholly clipped away, nothing is painted.
    if (IntersectInto(ClipRect, strip)) {
        const ClipScope clipScope(strip);
        DrawView(this);
    }
}

// Keeps control in its own polling loop until the choice is made or cancelled. The caller must
// have checked that grid is not null.
void ColourEditor::PickTarget(uint16_t command) {
    SetPointerShape(TargetPointer);
    // Until a click over the grid, or a key, which cancels and stays in the keyboard buffer. A
    // long press or a drag that ends over the grid is no pick.
    bool clicked = false;
    for (;;) {
        MousePoll();
        if (KeyPressed()) break;
        if (MouseState.click && MouseInView(grid)) {
            clicked = true;
            break;
        }
    }
    if (clicked) {
        // The pixel under the mouse is itself the palette index of the picked entry. The pointer
        // is hidden first so that its own pixels are not read instead.
        HidePointer();
        const uint8_t target = Driver.GetPixel(MouseState.x, MouseState.y);
        ShowPointer();
        // Picking the entry being edited changes nothing. Otherwise the sliders are loaded again
        // afterwards, since the operation may have changed the current entry.
        if (target != current) {
            if (command == cmColourFade) FadeColours(current, target);
            if (command == cmColourCopy) CopyColour(current, target);
            if (command == cmColourSwap) SwapColours(current, target);
            ShowColour(current);
        }
    }
    SetPointerShape(ArrowPointer);
}

// Restoring puts back all saved entries, including those changed by Fade, Swap or Copy. CloseView
// comes last because the editor may no longer exist after it.
void ColourEditor::Close(bool restore) {
    if (grid != nullptr) grid->editor = nullptr;
    if (restore) SetPaletteRange(savedPalette.get(), 0, savedCount);
    CloseView(this);
}

void ColourEditor::HandleEvent(Event& event) {
    // The children go first; the commands handled below include those their buttons and sliders
    // send to this group.
    Group::HandleEvent(event);
    if (event.what == evCommand) {
        const uint16_t command = event.command;
        // Cleared in advance so that each handled case counts as used up. The default case sets it
        // back, leaving unknown commands for others.
        event.what = 0;
        switch (command) {
            case cmDragTitle: {
                const Rect limits = Owner() != nullptr ? Owner()->bounds : ScreenRect;
                DragView(this, dmMove, limits, 130, 100, 1000, 1000);
                break;
            }
            case cmValueChanged:
                // Reports caused by ShowColour loading the sliders are swallowed here; only real
                // slider moves reach the palette.
                if (!silent) SlidersChanged();
                break;
            case cmColourRgb:
                SwitchMode(cmodeRgb, hsvButton);
                break;
            case cmColourHsv:
                SwitchMode(cmodeHsv, rgbButton);
                break;
            case cmColourFade:
            case cmColourCopy:
            case cmColourSwap:
                if (grid != nullptr) PickTarget(command);
                break;
            case cmColourOk:
                Close(false);
                break;
            case cmColourCancel:
                Close(true);
                break;
            default:
                event.what = evCommand;
                break;
        }
        return;
    }
    if ((event.what & evKeyDown) != 0) {
        // Left alive: a key selects a slider and goes on.
        for (int k = 0; k < 3; ++k) {
            if (KeyScan == kSliderScans[k]) SelectView(sliderBars[k]);
        }
    }
}
