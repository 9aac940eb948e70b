// IconPalette: radio, momentary and toggle cells under scripted clicks, silent pressing.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/IconPalette.h"

namespace {

// Every test starts with cell 0 down and an empty command log in the root view. Clicks go through
// scripted input, and the checks then read the states array and the commands the root has
// collected.
class IconPaletteTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        // Four cells of 30 x 30 in a row at (100, 100): radio, radio, toggle, momentary.
        palette =
            Insert(*root, std::make_unique<IconPalette>(100, 100, 4, 1, 30, 30, icons, states, commands));
        // Drawn once up front, because a test reads pixels before any click has caused a repaint.
        DrawView(palette);
    }
    // The middle of cell i.
    static std::string ClickCell(int i) { return "click " + std::to_string(100 + 30 * i + 15) + " 115\n"; }

    // The palette works directly on these arrays, so a press shows up in states without asking the
    // palette. They are declared before root and therefore outlive the view tree that uses them.
    uint8_t icons[4 * 32] = {};
    uint8_t states[4] = {csRadio | csDown, csRadio, csToggle, csMomentary};
    uint16_t commands[4] = {10, 11, 12, 13};
    std::unique_ptr<CommandLog> root;
    IconPalette* palette = nullptr;
};

TEST_F(IconPaletteTest, BoundsAndCellHitTest) {
    EXPECT_EQ(palette->bounds, R(100, 100, 219, 129));
    EXPECT_EQ(palette->CellAt(100, 100), 0);
    // Cell 1 is drawn from x = 130 (100 + 30), yet that column still hits cell 0; the hit changes
    // at 131.
    EXPECT_EQ(palette->CellAt(130, 110), 0) << "one pixel in from the edge";
    EXPECT_EQ(palette->CellAt(131, 110), 1);
    EXPECT_EQ(palette->CellAt(219, 129), 3);
    EXPECT_EQ(palette->CellAt(220, 110), -1);
}

TEST_F(IconPaletteTest, RadioCellsAreNeverDownTogether) {
    Play(ClickCell(1));
    EXPECT_EQ(states[0] & csDown, 0);
    EXPECT_EQ(states[1] & csDown, csDown);
    EXPECT_EQ(palette->current, 1);
    EXPECT_EQ(root->commands, std::vector<uint16_t>{11});
    Play(ClickCell(0));
    EXPECT_EQ(states[0] & csDown, csDown);
    EXPECT_EQ(states[1] & csDown, 0);
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{11, 10}));
}

TEST_F(IconPaletteTest, PressingTheRadioCellThatIsDownChangesNothing) {
    Play(ClickCell(0));
    EXPECT_EQ(states[0], csRadio | csDown);
    EXPECT_TRUE(root->commands.empty());
}

TEST_F(IconPaletteTest, ToggleCellFlipsOncePerPressAndLeavesTheRadioCellsAlone) {
    // Holding for 300 must not flip the cell a second time, so exactly one 12 is expected from
    // this press.
    Play("move 175 115\npress\nwait 300\nrelease\nwait 400\n");  // held: toggles once
    EXPECT_EQ(states[2] & csDown, csDown);
    EXPECT_EQ(states[0] & csDown, csDown) << "the radio cell stays down";
    Play(ClickCell(2));
    EXPECT_EQ(states[2] & csDown, 0);
    EXPECT_EQ(root->commands, (std::vector<uint16_t>{12, 12}));
}

TEST_F(IconPaletteTest, MomentaryCellIsDownWhileHeldAndFiresOnce) {
    Play("move 205 115\npress\nwait 300\nrelease\n");
    // Compares the whole state, so the down bit must be gone after the release and the kind bit
    // kept.
    EXPECT_EQ(states[3], csMomentary);
    EXPECT_EQ(root->commands, std::vector<uint16_t>{13});
    EXPECT_EQ(states[0] & csDown, csDown);
}

TEST_F(IconPaletteTest, DownCellIsDrawnSunken) {
    // Cell 0 is down: the sunken box's dark edge on its left column; cell 1 is raised.
    EXPECT_EQ(Pixel(100, 110), 1);
    // Column 130 is the left edge of cell 1 as drawn, even though a click there counts for cell 0.
    EXPECT_EQ(Pixel(130, 110), 5);
    Play(ClickCell(1));
    EXPECT_EQ(Pixel(100, 110), 5);
    EXPECT_EQ(Pixel(130, 110), 1);
}

TEST_F(IconPaletteTest, SilentPressChangesTheCellsWithoutACommand) {
    // The flag is set only around the direct PressCell call, which does the radio switching but
    // must leave the log empty.
    palette->state |= sfSilent;
    palette->PressCell(1);
    palette->state &= ~sfSilent;
    EXPECT_EQ(states[1] & csDown, csDown);
    EXPECT_EQ(states[0] & csDown, 0);
    EXPECT_TRUE(root->commands.empty());
}

}  // namespace
