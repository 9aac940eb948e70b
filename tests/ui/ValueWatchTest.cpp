// ValueWatch: repainting only when the watched byte changes, and dragging within its owner.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/ValueWatch.h"

namespace {

// Places a ValueWatch on a byte of the fixture inside a group smaller than the screen, then
// changes the byte or plays a mouse script and looks at pixels and bounds. A repaint is detected
// by a mark painted over the face: it survives an Idle that finds the byte unchanged and vanishes
// when the view is drawn again. The watch is drawn once in SetUp, so the first Idle has an
// up-to-date picture to compare with.
class ValueWatchTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<Group>(R(0, 0, 639, 479));
        area = Insert(*root, std::make_unique<Group>(R(0, 50, 400, 300)));
        watch = Insert(*area, std::make_unique<ValueWatch>(R(80, 60, 200, 160), &watched));
        SetRoot(root.get());
        DrawView(watch);
    }
    uint8_t watched = 0;
    std::unique_ptr<Group> root;
    Group* area = nullptr;
    ValueWatch* watch = nullptr;
};

TEST_F(ValueWatchTest, IdleRepaintsOnlyWhenTheByteChanged) {
    FillColour = 9;
    Driver.FillRect(150, 140, 155, 145);  // a mark on the face
    watch->Idle();
    EXPECT_EQ(Pixel(152, 142), 9) << "unchanged: no repaint";
    watched = 32;
    watch->Idle();
    EXPECT_EQ(watch->shown, 32);
    EXPECT_EQ(Pixel(152, 142), 4) << "repainted";
    bool text = false;
    for (int y = 64; y < 80; ++y) {
        for (int x = 84; x < 190; ++x) text = text || Pixel(x, y) == 1;
    }
    EXPECT_TRUE(text);
}

TEST_F(ValueWatchTest, WatchesAByteBehindAHostService) {
    ValueWatch flags(R(0, 0, 10, 10), KeyboardFlags);
    host::headless::SetShift(host::ksLeftShift);
    EXPECT_EQ(flags.Value(), kfLeftShift);
}

TEST_F(ValueWatchTest, PressDragsItWithinItsOwner) {
    Play("drag 100 70 150 100\n");
    EXPECT_EQ(watch->bounds, R(130, 90, 250, 190));
    Play("drag 140 100 600 470\n");  // the pointer stops at the owner's corner
    // The pointer is held at (400, 300), so the press at (140, 100) moves the view by 260 and 200,
    // from (130, 90) to (390, 290).
    EXPECT_EQ(watch->bounds.x1, 130 + 400 - 140);
    EXPECT_EQ(watch->bounds.y1, 90 + 300 - 100);
}

}  // namespace
