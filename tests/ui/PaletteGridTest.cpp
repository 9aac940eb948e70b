// Palette grid: picking the foreground and background colours, the XOR letters, scrolling and
// opening the colour editor once.
#include "gfx/Primitives.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/ColourEditor.h"
#include "ui/PaletteGrid.h"
#include "ui/ScrollBar.h"

namespace {

// The grid gets the addresses of `foreground` and `background` and writes the picked entries
// straight into them. `root` logs its commands and also holds the colour editors it opens.
class PaletteGridTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        PollAt(5, 470);
        // 8 x 2 cells of 16 x 16 at (100, 100): entry 8 * row + col.
        grid = Insert(*root, std::make_unique<PaletteGrid>(100, 100, 16, 16, 8, 2, &foreground, &background,
                                                           root.get()));
        DrawView(grid);
    }
    // Script position of an entry, 12 pixels into its 16-pixel cell. Entry 12 is column 4 of row
    // 1: 101 + 64 + 12 = 177 and 101 + 16 + 12 = 129, giving "177 129".
    static std::string Cell(int entry) {
        return std::to_string(101 + (entry % 8) * 16 + 12) + " " +
               std::to_string(101 + (entry / 8) * 16 + 12);
    }
    // Counts from the start of the test, so successive checks compare running totals.
    int Count(uint16_t command) const {
        return static_cast<int>(std::count(root->commands.begin(), root->commands.end(), command));
    }
    int Editors() const {
        int n = 0;
        for (View* v = root->First(); v != nullptr; v = v->Next())
            n += dynamic_cast<ColourEditor*>(v) != nullptr;
        return n;
    }
    // True when glyph c lies XORed (with colour 1) over a cell of colour `under` at (x, y).
    static bool XorGlyphAt(int x, int y, uint8_t c, uint8_t under) {
        int set = 0;
        for (int row = 0; row < 16; ++row)
            for (int bit = 0; bit < 8; ++bit)
                if ((UiFont.glyphs[c][row] & (0x80 >> bit)) != 0) {
                    // The top bit of a glyph row is its leftmost pixel. Over colour 7 a set bit
                    // must show 7 ^ 1 = 6, over colour 0 it must show 1.
                    if (Pixel(x + bit, y + row) != (under ^ 1)) return false;
                    ++set;
                }
        // A glyph without a set bit would pass the loop unchecked, so at least one is required.
        return set > 0;
    }

    // Declared before `root`, so both colours are destroyed after the grid that holds their
    // addresses.
    uint8_t foreground = 7;
    uint8_t background = 0;
    std::unique_ptr<CommandLog> root;
    PaletteGrid* grid = nullptr;
};

TEST_F(PaletteGridTest, BoundsSwatchesAndLines) {
    // Eight cells of 16 make 128 columns, 100 to 227. Two rows of 16 and the two border lines make
    // 34 rows, 100 to 133.
    EXPECT_EQ(grid->bounds, R(100, 100, 227, 133));
    EXPECT_EQ(Pixel(150, 100), 5) << "top line";
    EXPECT_EQ(Pixel(150, 133), 1) << "bottom line";
    EXPECT_EQ(Pixel(100 + 3 * 16 + 14, 101 + 14), 3) << "cell 3 away from any letter";
    EXPECT_EQ(Pixel(100 + 2 * 16 + 14, 101 + 16 + 14), 10) << "cell 10";
}

TEST_F(PaletteGridTest, LettersAreDrawnInExclusiveOrAtTheirCells) {
    EXPECT_TRUE(XorGlyphAt(101 + 7 * 16, 101, 'F', 7));
    EXPECT_TRUE(XorGlyphAt(101, 101, 'B', 0));
    // The write mode is global. Left in exclusive or, it would spoil whatever is drawn next.
    EXPECT_EQ(WriteMode, wmReplace);
}

TEST_F(PaletteGridTest, LeftPicksTheForegroundAndRightTheBackgroundReportingEachChange) {
    Play("click " + Cell(3) + "\n");
    EXPECT_EQ(foreground, 3);
    EXPECT_EQ(Count(cmColourPicked), 1);
    Play("click " + Cell(3) + "\n");
    EXPECT_EQ(Count(cmColourPicked), 1) << "the cell that already is the foreground";
    // The background is compared with its own old value, 0. That entry 3 is already the foreground
    // does not keep the change from being reported.
    Play("click right " + Cell(3) + "\n");
    EXPECT_EQ(background, 3);
    EXPECT_EQ(Count(cmColourPicked), 2);
    EXPECT_EQ(Pixel(101 + 3 * 16 + 14, 101 + 14), 3);
}

TEST_F(PaletteGridTest, EntryAtFollowsTheScrolledRows) {
    EXPECT_EQ(grid->EntryAt(101 + 2 * 16, 101 + 16), 10);
    // The bar belongs to the root, which only logs the command, so the grid hears nothing of the
    // change until the test hands it an event.
    auto* bar = Insert(*root, std::make_unique<ScrollBar>(230, 100, 15, 33, 0, 30, 0, false));
    bar->track->SetValue(4);  // reported to the bar's owner; deliver it to the grid as its owner would
    Event e;
    e.what = evCommand;
    e.command = cmValueChanged;
    // The event names the track that changed, and the grid's first row comes to match that track's
    // value.
    e.info = bar->track;
    grid->HandleEvent(e);
    EXPECT_EQ(grid->firstRow, 4);
    // The top left cell now shows row 4, so its entry is 8 * 4 + 0 = 32.
    EXPECT_EQ(grid->EntryAt(101, 101), 32);
}

TEST_F(PaletteGridTest, DoubleClickOpensOneEditorForTheForegroundColour) {
    Play("doubleclick " + Cell(5) + "\n");
    ASSERT_EQ(Editors(), 1);
    ASSERT_NE(grid->editor, nullptr);
    // The foreground began as 7, so the double click has also picked entry 5 before the editor
    // shows it.
    EXPECT_EQ(grid->editor->current, 5);
    EXPECT_EQ(grid->editor->id, kColourEditorId);
    Play("doubleclick " + Cell(5) + "\n");
    EXPECT_EQ(Editors(), 1) << "the open editor comes to the front instead";
    EXPECT_EQ(root->First(), grid->editor);
}

TEST_F(PaletteGridTest, CommandOpensTheEditorAndPickingShowsTheNewColourInIt) {
    // Opens the editor without a click, so it starts with the untouched foreground, 7.
    SendCommand(cmOpenColourEditor, grid, nullptr, nullptr);
    ASSERT_NE(grid->editor, nullptr);
    EXPECT_EQ(grid->editor->current, 7);
    Play("click " + Cell(12) + "\n");
    EXPECT_EQ(grid->editor->current, 12);
    // The expected components are read from the palette in use, so the test does not depend on
    // particular colour values.
    const PaletteColour c = GetColour(12);
    EXPECT_EQ(grid->editor->Component(0), c.red);
    EXPECT_EQ(grid->editor->Component(2), c.blue);
}

}  // namespace
