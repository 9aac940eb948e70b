// DrawView's visible region, selection and the pointer test against the view tree.
#include <random>

#include "tests/ui/ToolkitTestSupport.h"

namespace {

// Builds small view trees under a root group, calls DrawView, SelectView or MouseInView, and
// checks the result against rectangles worked out by hand or counted pixel by pixel. A view
// inserted later lies in front of its earlier siblings, so the order of the Add calls decides what
// covers what. The recording views log the clip rectangle of each Draw call instead of painting,
// which is why no screen mode is selected here. The selection tests reuse the same fixture and
// follow the focus through the tree.
class DrawViewTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        root = std::make_unique<Group>(R(0, 0, 639, 479));
    }
    RecordingView* Add(Group& g, const Rect& r) { return Insert(g, std::make_unique<RecordingView>(r)); }

    std::unique_ptr<Group> root;
};

long Area(const Rect& r) {
    // Both edges belong to a rectangle, so each side is one longer than the difference: (0, 0, 99,
    // 29) has 100 * 30 = 3000 pixels.
    return long(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
}

TEST_F(DrawViewTest, UncoveredViewIsDrawnOnceInsideItsBounds) {
    RecordingView* v = Add(*root, R(10, 10, 50, 40));
    // The clip rectangle set by the caller limits the drawing too: the view reaches to x = 50, but
    // only the part up to 30 is asked for.
    ClipRect = R(0, 0, 30, 479);
    DrawView(v);
    ASSERT_EQ(v->draws.size(), 1u);
    EXPECT_EQ(v->draws[0].clip, R(10, 10, 30, 40));
    EXPECT_FALSE(v->draws[0].repeat);
    EXPECT_EQ(ClipRect, R(0, 0, 30, 479)) << "ClipRect is restored";
    EXPECT_EQ(v->state & sfRedrawRepeat, 0);
}

TEST_F(DrawViewTest, PartlyHiddenViewIsDrawnOncePerVisibleRectangleWithRepeatOnLaterOnes) {
    RecordingView* back = Add(*root, R(0, 0, 99, 99));
    Add(*root, R(40, 30, 59, 69));  // strictly inside, in front
    DrawView(back);
    ASSERT_EQ(back->draws.size(), 4u);
    // Top, left, right and bottom strips, in that order.
    EXPECT_EQ(back->draws[0].clip, R(0, 0, 99, 29));
    EXPECT_EQ(back->draws[1].clip, R(0, 30, 39, 69));
    EXPECT_EQ(back->draws[2].clip, R(60, 30, 99, 69));
    EXPECT_EQ(back->draws[3].clip, R(0, 70, 99, 99));
    EXPECT_FALSE(back->draws[0].repeat);
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(back->draws[i].repeat) << i;
    EXPECT_EQ(back->state & sfRedrawRepeat, 0) << "cleared after drawing";
}

TEST_F(DrawViewTest, WhollyHiddenViewIsNotDrawn) {
    RecordingView* back = Add(*root, R(10, 10, 20, 20));
    Add(*root, R(0, 0, 30, 30));
    DrawView(back);
    EXPECT_TRUE(back->draws.empty());
    EXPECT_EQ(ClipRect, ScreenRect);
}

TEST_F(DrawViewTest, ViewsBehindDoNotCutAndInvisibleOrOutsideViewsAreSkipped) {
    RecordingView* front = Add(*root, R(10, 10, 20, 20));
    Insert(*root, std::make_unique<RecordingView>(R(0, 0, 30, 30)));
    // The last insert is now in front; put the first view back in front of it.
    BringToFront(front);
    front->draws.clear();
    DrawView(front);
    EXPECT_EQ(front->draws.size(), 1u);

    front->state &= ~sfVisible;
    front->draws.clear();
    DrawView(front);
    EXPECT_TRUE(front->draws.empty());

    // The view is made visible again first, so that the empty log below can only come from the
    // clip rectangle, which does not meet the view.
    front->state |= sfVisible;
    ClipRect = R(100, 100, 200, 200);
    DrawView(front);
    EXPECT_TRUE(front->draws.empty());
}

TEST_F(DrawViewTest, SiblingsOfOwnersInFrontCutTheRegionAndOwnersClipIt) {
    auto* window = Insert(*root, std::make_unique<Group>(R(100, 100, 199, 199)));
    RecordingView* inner = Add(*window, R(90, 120, 150, 180));  // sticks out of its owner
    Add(*root, R(130, 0, 300, 479));                            // covers the window's right part
    DrawView(inner);
    ASSERT_EQ(inner->draws.size(), 1u);
    // The owner cuts the left edge from 90 to 100, and the view in front of the owner takes
    // everything from x = 130, which leaves columns 100 to 129.
    EXPECT_EQ(inner->draws[0].clip, R(100, 120, 129, 180));
}

TEST_F(DrawViewTest, TiledOwnerDoesNotCutByItsChildren) {
    auto* panel = Insert(*root, std::make_unique<Group>(R(0, 0, 99, 99)));
    // With this option the children count as not overlapping, so the first child is drawn in one
    // piece although the second lies inside it. Without it the region would fall into four strips,
    // as in the test of the partly hidden view.
    panel->options |= ofTiled;
    RecordingView* back = Add(*panel, R(0, 0, 50, 50));
    Add(*panel, R(10, 10, 20, 20));
    DrawView(back);
    EXPECT_EQ(back->draws.size(), 1u);
}

TEST_F(DrawViewTest, ClosedViewIsNotDrawnEvenWhileStillAlive) {
    RecordingView* v = Add(*root, R(10, 10, 20, 20));
    // The scope has to be open before CloseView, because v is still used afterwards and would
    // otherwise be a dangling pointer.
    DispatchScope scope;  // keeps the closed view alive
    CloseView(v);
    v->draws.clear();
    DrawView(v);
    EXPECT_TRUE(v->draws.empty());
}

// Every rectangle of the region lies inside the view and the clip, no two overlap, none
// touches a view in front, and together they cover exactly the visible pixels.
TEST_F(DrawViewTest, RegionCoversExactlyTheVisiblePixels) {
    // The fixed seed makes a failing trial repeatable. Coordinates run from 0 to 63 while the view
    // spans 8 to 55, so the front rectangles can cross its edges, cover it or miss it.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coordinate(0, 63);
    for (int trial = 0; trial < 200; ++trial) {
        root = std::make_unique<Group>(R(0, 0, 639, 479));
        RecordingView* v = Add(*root, R(8, 8, 55, 55));
        std::vector<Rect> fronts;
        for (int i = 0; i < 4; ++i) {
            int a = coordinate(random), b = coordinate(random), c = coordinate(random),
                d = coordinate(random);
            Rect f = R(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
            Add(*root, f);
            fronts.push_back(f);
        }
        DrawView(v);
        bool covered[64][64] = {};
        long drawnArea = 0;
        for (const auto& call : v->draws) {
            const Rect& n = call.clip;
            drawnArea += Area(n);
            for (int y = n.y1; y <= n.y2; ++y) {
                for (int x = n.x1; x <= n.x2; ++x) {
                    // This check also guards the array: the test ends here if a pixel lies outside
                    // the view, so covered is indexed only from 8 to 55.
                    ASSERT_TRUE(Contains(v->bounds, x, y)) << "trial " << trial << " " << n;
                    ASSERT_FALSE(covered[y][x]) << "overlap in trial " << trial;
                    covered[y][x] = true;
                    for (const Rect& f : fronts) ASSERT_FALSE(Contains(f, x, y)) << "trial " << trial;
                }
            }
        }
        // The expected count comes from testing each pixel on its own, without splitting
        // rectangles. Since the drawn pieces are already known to be disjoint, inside the view and
        // clear of the fronts, equal areas mean that no visible pixel was left out.
        long visible = 0;
        for (int y = 8; y <= 55; ++y) {
            for (int x = 8; x <= 55; ++x) {
                bool hidden = false;
                for (const Rect& f : fronts) hidden = hidden || Contains(f, x, y);
                visible += hidden ? 0 : 1;
            }
        }
        EXPECT_EQ(drawnArea, visible) << "trial " << trial;
    }
}

// ---- selection ---------------------------------------------------------------------------------

class SelectViewTest : public DrawViewTest {};

TEST_F(SelectViewTest, FocusPathIsMarkedAndMovesCleanly) {
    auto* dialog = Insert(*root, std::make_unique<Group>(R(0, 0, 99, 99)));
    RecordingView* a = Add(*dialog, R(0, 0, 10, 10));
    RecordingView* b = Add(*root, R(200, 0, 210, 10));
    // Selecting a nested view works up the tree: each owner takes the child on the path as its
    // current view and becomes active, while only the innermost view is focused.
    SelectView(a);
    EXPECT_EQ(FocusedView, a);
    EXPECT_EQ(dialog->Current(), a);
    EXPECT_EQ(root->Current(), dialog);
    EXPECT_EQ(a->state & (sfFocused | sfActive), sfFocused | sfActive);
    EXPECT_TRUE(dialog->state & sfActive);
    EXPECT_TRUE(root->state & sfActive);

    // The new path shares only the root with the old one, so the dialog and its child lose their
    // active mark and the root keeps it.
    SelectView(b);
    EXPECT_EQ(FocusedView, b);
    EXPECT_EQ(a->state & (sfFocused | sfActive), 0);
    EXPECT_EQ(dialog->state & sfActive, 0);
    EXPECT_TRUE(root->state & sfActive);
    EXPECT_EQ(root->Current(), b);
}

TEST_F(SelectViewTest, DisabledOrUnselectableViewsAreRefused) {
    RecordingView* a = Add(*root, R(0, 0, 10, 10));
    RecordingView* disabled = Add(*root, R(20, 0, 30, 10));
    RecordingView* plain = Add(*root, R(40, 0, 50, 10));
    disabled->state |= sfDisabled;
    plain->options &= ~ofSelectable;
    // An allowed view is focused first, so a refusal shows as the focus staying where it was.
    SelectView(a);
    SelectView(disabled);
    SelectView(plain);
    EXPECT_EQ(FocusedView, a);
}

TEST_F(SelectViewTest, TopSelectBringsTheViewToTheFront) {
    RecordingView* a = Add(*root, R(0, 0, 50, 50));
    Add(*root, R(20, 20, 70, 70));
    a->options |= ofTopSelect;
    SelectView(a);
    // The second view was inserted later and lay in front, so a is first only if selecting it
    // changed the order.
    EXPECT_EQ(root->First(), a);
}

// ---- pointer test ------------------------------------------------------------------------------

TEST_F(DrawViewTest, MouseInViewSeesOnlyTheUncoveredPart) {
    // This is the tree of the clipping test above, so the pointer should count as inside only for
    // x from 100 to 129 and y from 120 to 180. The point (100, 120) is the corner of that visible
    // part, not of the view, which starts at x = 90.
    auto* window = Insert(*root, std::make_unique<Group>(R(100, 100, 199, 199)));
    RecordingView* inner = Add(*window, R(90, 120, 150, 180));
    Add(*root, R(130, 0, 300, 479));
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {120, 150, true},   // visible part
        {140, 150, false},  // under the view in front of the window
        {95, 150, false},   // inside the view but outside its owner
        {120, 190, false},  // outside the view
        {100, 120, true},   // corner pixels count
    };
    for (const Case& c : cases) {
        // The position is written straight into the mouse state, so the result depends on the view
        // tree alone and not on a poll.
        MouseState.x = static_cast<int16_t>(c.x);
        MouseState.y = static_cast<int16_t>(c.y);
        EXPECT_EQ(MouseInView(inner), c.inside) << c.x << ", " << c.y;
    }
}

}  // namespace
