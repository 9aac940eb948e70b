// Colour editor: the sliders in RGB and HSV, the live palette, the latch buttons, Fade, Copy and
// Swap with a target picked on the grid, a key cancelling the pick, Ok keeping and Cancel
// restoring the palette.
#include <array>
#include <cstdlib>

#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"
#include "ui/ColourEditor.h"
#include "ui/PaletteGrid.h"
#include "ui/ScrollBar.h"

namespace {

// Checks the colour editor through its widgets and the palette it writes. SetUp opens the editor
// from a PaletteGrid on the foreground entry, 9; tests then play gestures at points built by
// ButtonAt and Cell, or set a slider directly. Results are read back with GetColour or Palette,
// since edits reach the live palette at once. The grid and editor pointers are borrowed from the
// tree under root, so editor must not be used after Ok or Cancel has closed it.
class ColourEditorTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        // Parks the pointer clear of both the grid and the editor until a script moves it.
        PollAt(5, 470);
        grid = Insert(*root, std::make_unique<PaletteGrid>(100, 100, 16, 16, 8, 2, &foreground, &background,
                                                           root.get()));
        DrawView(grid);
        grid->OpenEditor();
        editor = grid->editor;
        ASSERT_NE(editor, nullptr);
    }
    // 48 bytes are 16 entries of three components. The copy is a snapshot that later edits cannot
    // change.
    std::array<uint8_t, 48> Palette() const {
        std::array<uint8_t, 48> p{};
        GetPalette(p.data());
        return p;
    }
    // A point of an editor button by its command.
    std::string ButtonAt(uint16_t command) const {
        // Children that are not text buttons fail the cast and are skipped. If no button has the
        // command, the test is marked failed but goes on with "0 0", which still reads as a point.
        for (View* v = editor->First(); v != nullptr; v = v->Next()) {
            if (auto* b = dynamic_cast<TextButton*>(v); b != nullptr && b->command == command) {
                return std::to_string(b->bounds.x1 + 20) + " " + std::to_string(b->bounds.y1 + 10);
            }
        }
        ADD_FAILURE() << "no button " << command;
        return "0 0";
    }
    // Entry 12 is column 4, row 1: x = 101 + 64 + 12 = 177, y = 101 + 16 + 12 = 129. The largest x
    // is 225, left of the editor's edge at 234, so a click on a cell cannot land on the editor.
    static std::string Cell(int entry) {
        return std::to_string(101 + (entry % 8) * 16 + 12) + " " +
               std::to_string(101 + (entry / 8) * 16 + 12);
    }

    // The grid holds the addresses of these two. They are declared before root because members are
    // destroyed in reverse order, so the views go first.
    uint8_t foreground = 9;
    uint8_t background = 0;
    std::unique_ptr<CommandLog> root;
    PaletteGrid* grid = nullptr;
    ColourEditor* editor = nullptr;
};

TEST_F(ColourEditorTest, OpensCentredWithNegatedSlidersOfTheEditedEntry) {
    EXPECT_EQ(editor->bounds, R(234, 124, 404, 354));
    EXPECT_EQ(editor->current, 9);
    const PaletteColour c = GetColour(9);  // 23, 31, 45
    // Sliders hold the negated component because their minimum is at the top: red 23 is stored as
    // -23, and full red, -63, is the topmost position.
    EXPECT_EQ(editor->sliders[0]->value, -c.red);
    EXPECT_EQ(editor->sliders[1]->value, -c.green);
    EXPECT_EQ(editor->sliders[2]->value, -c.blue);
    EXPECT_EQ(editor->sliders[0]->min, -63);
    EXPECT_EQ(editor->sliders[0]->max, 0);
    EXPECT_TRUE(editor->rgbButton->IsPressed());
    EXPECT_FALSE(editor->hsvButton->IsPressed());
    EXPECT_EQ(Pixel(404 - 70, 124 + 70), 9) << "the swatch";
}

TEST_F(ColourEditorTest, DraggingTheRedSliderToTheTopSetsRedTo63AtOnce) {
    const Rect thumb = editor->sliders[0]->ThumbRect();
    const int x = (thumb.x1 + thumb.x2) / 2;
    const int y = (thumb.y1 + thumb.y2) / 2;
    // The drag ends at y = 0, above the slider, so the value has to stop at its limit instead of
    // following the pointer.
    Play("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " 0\n");
    EXPECT_EQ(editor->sliders[0]->value, -63);
    EXPECT_EQ(GetColour(9).red, 63);
    EXPECT_EQ(GetColour(9).green, 31) << "the other components stay";
    // The palette is live: the swatch on the screen shows full red without being redrawn.
    const std::vector<uint8_t> rgb = host::headless::FramebufferRgb(false);
    const size_t swatch =
        (static_cast<size_t>(editor->bounds.y1 + 70) * ScreenWidth + editor->bounds.x2 - 70) * 3;
    // The pixel still holds index 9; what changed is the colour behind it, and 63 of 63 comes out
    // as 255.
    EXPECT_EQ(Pixel(editor->bounds.x2 - 70, editor->bounds.y1 + 70), 9);
    EXPECT_EQ(rgb[swatch], 255);
}

TEST_F(ColourEditorTest, CancelRestoresThePaletteAfterFadeCopyAndSwap) {
    const auto before = Palette();
    editor->sliders[1]->SetValue(-5);
    Play("click " + ButtonAt(cmColourCopy) + "\nclick " + Cell(2) + "\n");
    EXPECT_EQ(GetColour(2), GetColour(9)) << "entry 2 took the edited colour";
    Play("click " + ButtonAt(cmColourSwap) + "\nclick " + Cell(12) + "\n");
    Play("click " + ButtonAt(cmColourFade) + "\nclick " + Cell(14) + "\n");
    // Without this check the test would pass even if none of the three operations had touched the
    // palette.
    EXPECT_NE(Palette(), before);
    Play("click " + ButtonAt(cmColourCancel) + "\n");
    EXPECT_EQ(Palette(), before);
    EXPECT_EQ(grid->editor, nullptr);
    EXPECT_EQ(root->First(), grid) << "the editor closed";
}

TEST_F(ColourEditorTest, OkKeepsTheChanges) {
    editor->sliders[2]->SetValue(-60);
    Play("click " + ButtonAt(cmColourSwap) + "\nclick " + Cell(3) + "\n");
    // Taken before Ok, so the comparison shows that closing writes nothing more.
    const auto after = Palette();
    Play("click " + ButtonAt(cmColourOk) + "\n");
    EXPECT_EQ(Palette(), after);
    EXPECT_EQ(GetColour(3).blue, 60) << "swapped with the edited entry";
    EXPECT_EQ(grid->editor, nullptr);
}

TEST_F(ColourEditorTest, CopyOntoTheEditedEntryItselfChangesNothing) {
    const auto before = Palette();
    foreground = 1;  // the grid's letters stay out of the cell that is clicked
    // The editor keeps its entry apart from foreground, so it is moved to 1 as well; the copy then
    // has entry 1 as source and target.
    grid->editor->ShowColour(1);
    Play("click " + ButtonAt(cmColourCopy) + "\nclick " + Cell(1) + "\n");
    EXPECT_EQ(Palette(), before);
}

TEST_F(ColourEditorTest, AKeyWhileTheTargetPointerIsShownCancelsAndStaysInTheBuffer) {
    const auto before = Palette();
    Play("click " + ButtonAt(cmColourCopy) + "\nkey x\nwait 20\nclick " + Cell(4) + "\n");
    EXPECT_EQ(Palette(), before) << "the click after the key is an ordinary click";
    EXPECT_EQ(foreground, 4);
}

TEST_F(ColourEditorTest, SwitchingToHsvAndBackLeavesTheEntryAndReloadsTheSliders) {
    const PaletteColour c = GetColour(9);
    Play("click " + ButtonAt(cmColourHsv) + "\n");
    EXPECT_EQ(editor->mode, cmodeHsv);
    EXPECT_FALSE(editor->rgbButton->IsPressed());
    EXPECT_TRUE(editor->hsvButton->IsPressed());
    const HsvColour h = ColourToHSV(9);
    EXPECT_EQ(editor->Component(0), h.hue);
    EXPECT_EQ(editor->Component(2), h.value);
    EXPECT_EQ(GetColour(9), c) << "showing the colour in HSV does not write it";
    Play("click " + ButtonAt(cmColourRgb) + "\n");
    EXPECT_EQ(editor->mode, cmodeRgb);
    EXPECT_EQ(GetColour(9), c);
    EXPECT_EQ(editor->Component(0), c.red);
}

// RGB is already latched when the editor opens, so this click releases the button while the mode,
// held separately, stays.
TEST_F(ColourEditorTest, PressingTheLatchOfTheCurrentModeOnlyChangesItsLook) {
    Play("click " + ButtonAt(cmColourRgb) + "\n");
    EXPECT_EQ(editor->mode, cmodeRgb);
    EXPECT_FALSE(editor->rgbButton->IsPressed());
}

TEST_F(ColourEditorTest, HsvSlidersRoundTripTheColourClosely) {
    Play("click " + ButtonAt(cmColourHsv) + "\n");
    const uint8_t colours[][3] = {{63, 0, 0},  {0, 63, 0},   {0, 0, 63}, {23, 31, 45}, {40, 40, 40},
                                  {63, 63, 0}, {12, 50, 33}, {1, 2, 3},  {0, 0, 0},    {63, 63, 63}};
    for (const auto& rgb : colours) {
        SetColour(9, rgb[0], rgb[1], rgb[2]);
        editor->ShowColour(9);
        // Moving the value slider away and back writes the colour from the three HSV sliders.
        const int v = editor->sliders[2]->value;
        // The slider has to really move for the colour to be written: to 0 normally, to -1 for
        // black, whose v is already 0. At 0 the entry is black, so hue and saturation must survive
        // in their own sliders.
        editor->sliders[2]->SetValue(v == 0 ? -1 : 0);
        editor->sliders[2]->SetValue(v);
        const PaletteColour back = GetColour(9);
        // A hue unit is 1/64 of a turn, which moves a component by up to 6 of 63; saturation
        // and value are finer.
        EXPECT_LE(std::abs(back.red - rgb[0]), 6) << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
        // A sixth of a turn takes a component across its full range, so one hue unit is worth 63 *
        // 6 / 64, about 5.9.
        EXPECT_LE(std::abs(back.green - rgb[1]), 6)
            << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
        EXPECT_LE(std::abs(back.blue - rgb[2]), 6) << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
    }
}

TEST_F(ColourEditorTest, GAndBKeysSelectTheirSlidersAndRPressesTheRgbButton) {
    SelectView(editor->hsvButton);
    Play("key g\n");
    EXPECT_EQ(FocusedView, editor->sliderBars[1]);
    Play("key b\n");
    EXPECT_EQ(FocusedView, editor->sliderBars[2]);
    Play("key r\n");
    EXPECT_EQ(FocusedView, editor->sliderBars[2]) << "R is the RGB button's hot key";
    EXPECT_FALSE(editor->rgbButton->IsPressed());
}

}  // namespace
