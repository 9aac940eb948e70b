/*
 * Checks the rectangle arithmetic, the splitting of one rectangle by another and the freeing of
 * fragment lists. Both edges belong to a rectangle, so a shared column counts as an overlap and a
 * pixel count needs one added to each difference. IntersectInto and UnionInto write their result
 * over the second argument. Subtract returns an outcome, a list that owns its nodes and a pointer
 * to the last node; Fragments copies such a list into a vector for comparison.
 */
#include "records/Rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Rect R(int x1, int y1, int x2, int y2) {
    Rect r;
    Assign(r, x1, y1, x2, y2);
    return r;
}

std::vector<Rect> Fragments(const RectNode* list) {
    std::vector<Rect> out;
    for (; list != nullptr; list = list->next.get()) out.push_back(list->rect);
    return out;
}

long Area(const Rect& r) {
    // Widened to long before the multiplication, as the product of two 16-bit extents may need it.
    return long{r.x2 - r.x1 + 1} * (r.y2 - r.y1 + 1);
}

}  // namespace

TEST(Rect, MoveOffsetAndGrowKeepTheShape) {
    Rect r = R(10, 20, 30, 25);
    MoveTo(r, -5, 7);
    EXPECT_EQ(r, R(-5, 7, 15, 12));
    Offset(r, 5, -7);
    EXPECT_EQ(r, R(0, 0, 20, 5));
    // A positive amount moves both edges outwards, a negative one inwards: x goes from 0..20 to
    // -2..22, y from 0..5 to 1..4.
    Grow(r, 2, -1);
    EXPECT_EQ(r, R(-2, 1, 22, 4));
}

TEST(Rect, ArithmeticAtTheEdgesOfTheRangeWrapsWithoutFault) {
    Rect r = R(32000, -32000, 32767, -32768);
    Offset(r, 1000, -1000);  // wraps like the 16-bit registers; must not be undefined
    EXPECT_EQ(r.x2, static_cast<int16_t>(32767 + 1000));
    Grow(r, 40000, 40000);
    // 32000 + 1000 wraps to -32536, and taking off 40000 wraps again to -7000.
    EXPECT_EQ(r.x1, static_cast<int16_t>(static_cast<int16_t>(32000 + 1000) - 40000));
}

TEST(Rect, SharedEdgeColumnIntersectsAndIsTheIntersection) {
    const Rect a = R(0, 0, 10, 10);
    Rect b = R(10, 5, 20, 30);
    EXPECT_TRUE(Intersects(a, b));
    EXPECT_TRUE(IntersectInto(a, b));
    EXPECT_EQ(b, R(10, 5, 10, 10));
}

TEST(Rect, DisjointIntersectionLeavesTheEmptyRectangle) {
    Rect b = R(11, 0, 20, 10);
    EXPECT_FALSE(IntersectInto(R(0, 0, 10, 10), b));
    // These are also the coordinates of a single pixel at the origin, so only the return value
    // tells that nothing is shared.
    EXPECT_EQ(b, R(0, 0, 0, 0));
}

TEST(Rect, UnionContainsAndPoints) {
    Rect b = R(5, 5, 6, 6);
    UnionInto(R(-3, 8, 0, 12), b);
    EXPECT_EQ(b, R(-3, 5, 6, 12));
    EXPECT_TRUE(Contains(b, -3, 12));
    // Column 7 is one past the inclusive right edge 6.
    EXPECT_FALSE(Contains(b, 7, 6));
    EXPECT_TRUE(IsPoint(R(4, 4, 4, 4)));
    EXPECT_FALSE(IsPoint(R(4, 4, 4, 5)));
    EXPECT_TRUE(Equals(R(1, 2, 3, 4), R(1, 2, 3, 4)));
}

TEST(Rect, WidthIsSignedAndHalvesAreUnsigned) {
    // The difference of the edges, not the number of columns, which is 10 here.
    EXPECT_EQ(Width(R(10, 0, 19, 0)), 9);
    EXPECT_EQ(Width(R(10, 0, 5, 0)), -5);
    EXPECT_EQ(HalfWidth(R(0, 0, 9, 0)), 4);
    // -5 as an unsigned 16-bit value is 65531, halved 32765.
    EXPECT_EQ(HalfWidth(R(10, 0, 5, 0)), 32765);
    EXPECT_EQ(HalfHeight(R(0, 3, 0, 10)), 3);
}

TEST(RectSubtract, CoveredByItselfOrByALargerRectangle) {
    for (const Rect& s : {R(10, 10, 20, 20), R(0, 0, 30, 30)}) {
        SubtractResult r = Subtract(R(10, 10, 20, 20), s);
        EXPECT_EQ(r.outcome, SubtractOutcome::Covered);
        EXPECT_EQ(r.list, nullptr);
        EXPECT_EQ(r.last, nullptr);
    }
}

TEST(RectSubtract, ApartGivesACopy) {
    // The second rectangle starts at column 21, right after 20: touching without a shared column
    // is already apart.
    SubtractResult r = Subtract(R(10, 10, 20, 20), R(21, 10, 30, 20));
    EXPECT_EQ(r.outcome, SubtractOutcome::Apart);
    ASSERT_EQ(Fragments(r.list.get()), std::vector<Rect>{R(10, 10, 20, 20)});
    // last is a plain pointer into the list that r.list owns, so it is valid only while that list
    // lives.
    EXPECT_EQ(r.last, r.list.get());
}

TEST(RectSubtract, InnerRectangleGivesFourFragmentsInOrder) {
    const Rect n = R(0, 0, 20, 10), s = R(5, 3, 12, 6);
    SubtractResult r = Subtract(n, s);
    EXPECT_EQ(r.outcome, SubtractOutcome::Split);
    const std::vector<Rect> parts = Fragments(r.list.get());
    // Top, left, right, bottom. The top and bottom strips take the full width, the side strips
    // only rows 3 to 6 of the hole.
    const std::vector<Rect> expected{R(0, 0, 20, 2), R(0, 3, 4, 6), R(13, 3, 20, 6), R(0, 7, 20, 10)};
    EXPECT_EQ(parts, expected);
    long area = 0;
    for (const Rect& p : parts) area += Area(p);
    // 63 + 20 + 32 + 84 = 199 = 231 - 32; an overlap or a gap between fragments would change the
    // sum.
    EXPECT_EQ(area, Area(n) - Area(s));
    EXPECT_EQ(r.last, r.list->next->next->next.get());
}

TEST(RectSubtract, OnlyTheNonEmptyStripsAreMade) {
    struct Case {
        Rect s;
        std::vector<Rect> fragments;
    };
    // Each s below sticks out of n on at least one side, so the strips must be cut to n.
    const Rect n = R(0, 0, 9, 9);
    const Case cases[] = {
        {R(-5, -5, 14, 4), {R(0, 5, 9, 9)}},                              // covers the top half: bottom only
        {R(5, -1, 20, 20), {R(0, 0, 4, 9)}},                              // right half: left strip only
        {R(-1, 3, 3, 6), {R(0, 0, 9, 2), R(4, 3, 9, 6), R(0, 7, 9, 9)}},  // bite from the left
    };
    for (const Case& c : cases) {
        SubtractResult r = Subtract(n, c.s);
        EXPECT_EQ(r.outcome, SubtractOutcome::Split);
        EXPECT_EQ(Fragments(r.list.get()), c.fragments)
            << "s = (" << c.s.x1 << ", " << c.s.y1 << ", " << c.s.x2 << ", " << c.s.y2 << ")";
    }
}

TEST(RectList, LongListsAreFreedWithoutRecursion) {
    RectList list;
    for (int i = 0; i < 200000; ++i) {
        auto node = std::make_unique<RectNode>(R(i, 0, i, 0));
        // The old list moves into the node before the node becomes the head; the other order would
        // lose the chain.
        node->next = std::move(list);
        list = std::move(node);
    }
    EXPECT_EQ(RectListCount(list.get()), 200000);
    // Each node owns the next, so plain destruction would nest one call per node and could exhaust
    // the stack at this length.
    FreeRectList(list);
    EXPECT_EQ(list, nullptr);
}
