// The plain painted views: Frame, PatternBox and Panel, pixel by pixel where it matters.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Frame.h"
#include "ui/Panel.h"
#include "ui/PatternBox.h"

namespace {

class FrameTest : public ScreenTest {};

TEST_F(FrameTest, FrameIsARaisedBevelOutlinesAndASunkenBevel) {
    // The corners are inclusive, so the far edges lie at 50. The inner bevel sits two pixels
    // further in, at 12 and 48.
    Frame frame(10, 10, 50, 50, 3);
    frame.Draw();
    struct Case {
        int x, y;
        uint8_t colour;
    } cases[] = {
        {10, 10, 7}, {30, 10, 5}, {10, 30, 5}, {30, 50, 1}, {50, 30, 1},  // outer bevel, up
        {30, 11, 4}, {11, 30, 4}, {49, 30, 4},                            // one outline of the face
        {30, 12, 1}, {12, 30, 1}, {30, 48, 5}, {48, 48, 7},               // inner bevel, pressed
        {30, 30, 0},                                                      // the inside is left alone
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST_F(FrameTest, PatternBoxPaintsBothColoursOfItsPattern) {
    // 0xF0 is 11110000 in binary: four set and four clear bits in each row of eight pixels.
    const uint8_t stripes[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
    PatternBox box(0, 0, 15, 7, 9, 12, stripes);
    box.Draw();
    int nine = 0, twelve = 0;
    for (int y = 0; y <= 7; ++y) {
        for (int x = 0; x <= 15; ++x) {
            nine += Pixel(x, y) == 9;
            twelve += Pixel(x, y) == 12;
        }
    }
    // The box is 16 by 8, or 128 pixels, and the pattern splits them evenly. 64 of each colour
    // also shows that no pixel was left unpainted.
    EXPECT_EQ(nine, 64);
    EXPECT_EQ(twelve, 64);
    EXPECT_EQ(Pixel(16, 0), 0) << "nothing outside";
    EXPECT_TRUE(FillPatternSolid) << "styles are reset afterwards";
    EXPECT_FALSE(StyleOpaque);
}

// Paints its whole bounds in colour 9, a colour the checks can tell from the panel's face and from
// the stipple.
class Filler : public View {
  public:
    using View::View;
    void Draw() override {
        FillColour = 9;
        Driver.FillRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    }
};

TEST_F(FrameTest, PanelPaintsARaisedBoxUnderItsChildren) {
    Panel panel(R(100, 100, 200, 160));
    Insert(panel, std::make_unique<Filler>(R(120, 120, 130, 130)));
    DrawView(&panel);
    EXPECT_EQ(Pixel(150, 100), 5) << "light top edge";
    EXPECT_EQ(Pixel(150, 160), 1) << "shadow bottom edge";
    EXPECT_EQ(Pixel(150, 140), 4) << "face";
    EXPECT_EQ(Pixel(125, 125), 9) << "child on top";
}

TEST_F(FrameTest, DisabledViewsAreStippledOverWhatTheyDrew) {
    Group root(ScreenRect);
    auto* view = Insert(root, std::make_unique<Filler>(R(10, 10, 17, 17)));
    view->state |= sfDisabled;
    DrawView(view);
    int stippled = 0;
    // The bounds are inclusive, so 10 to 17 is eight pixels each way. Alternating along each row
    // gives four stippled pixels, and eight rows give 32.
    for (int y = 10; y <= 17; ++y) {
        for (int x = 10; x <= 17; ++x) {
            EXPECT_TRUE(Pixel(x, y) == 9 || Pixel(x, y) == 4) << x << ", " << y;
            stippled += Pixel(x, y) == 4;
            // The first column has no neighbour inside the view to compare with.
            if (x > 10) {
                EXPECT_NE(Pixel(x, y), Pixel(x - 1, y)) << "a checkerboard";
            }
        }
    }
    EXPECT_EQ(stippled, 32);
    EXPECT_TRUE(FillPatternSolid);
    // A disabled group lays the stipple over its children too.
    auto* group = Insert(root, std::make_unique<Group>(R(100, 100, 107, 107)));
    // The child itself is not disabled. Were the group's stipple laid before the child is drawn,
    // the child's fill would cover it and the count would be 0.
    Insert(*group, std::make_unique<Filler>(R(100, 100, 107, 107)));
    group->state |= sfDisabled;
    DrawView(group);
    int groupStippled = 0;
    for (int y = 100; y <= 107; ++y) {
        for (int x = 100; x <= 107; ++x) groupStippled += Pixel(x, y) == 4;
    }
    EXPECT_EQ(groupStippled, 32);
}

}  // namespace
