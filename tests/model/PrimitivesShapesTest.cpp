/*
 * Builds rings, rectangles, boxes, cones, cylinders and spheres in the fixture's `model` and
 * compares vertex, join and polygon counts, positions and facing with values worked out by hand.
 * The builders append, so tests that draw several shapes put a fresh Model in place between them
 * to make counts and vertex indices start at zero again. Requests that are too small, too large or
 * out of number range are judged by ModelError or by what was left in the model. One test draws
 * through the shared CurrentTransform pointer and has to put it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EditingFixture.h"
#include "model/Primitives.h"
#include "numbers/Transform.h"

using Primitives = EditingTest;

// Byte 0 of a Real48 holds the binary exponent, so doubling pi raises that byte by one and leaves
// the five mantissa bytes alone.
TEST_F(Primitives, FullTurnIsTwicePi) {
    // With 40 significant bits, values near 6.28 lie 2^-37, about 7.3e-12, apart, so this
    // tolerance allows little more than one step.
    EXPECT_NEAR(static_cast<long double>(FullTurn), 2 * 3.14159265358979323846L, 1e-11L);
    const Real48 pi = Pi();
    EXPECT_EQ(FullTurn.bytes[0], pi.bytes[0] + 1);
    for (int b = 1; b < 6; ++b) EXPECT_EQ(FullTurn.bytes[b], pi.bytes[b]);
}

TEST_F(Primitives, RingCountsJoinsAndPolygons) {
    struct Case {
        uint16_t n;
        uint16_t flags;
        int joins, quads, triangles, lines;
    };
    // A closed ring has n joins and an open one n - 1, even for two points. The fill takes (n - 2)
    // / 2 quads plus a triangle when n is odd, whether or not the ring is closed: 11 points give 4
    // quads and 1 triangle. Two points enclose nothing and become a single line polygon.
    const Case cases[] = {
        {2, pfClosed, 2, 0, 0, 1}, {2, 0, 1, 0, 0, 1},          {3, pfClosed, 3, 0, 1, 0},
        {3, 0, 2, 0, 1, 0},        {4, pfClosed, 4, 1, 0, 0},   {5, pfClosed, 5, 1, 1, 0},
        {6, 0, 5, 2, 0, 0},        {10, pfClosed, 10, 4, 0, 0}, {11, pfClosed, 11, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n=" << c.n << " flags=" << c.flags);
        model = std::make_unique<Model>(200, 200, 200);
        MakeRing(*model, 0, 0, 10, 10, 0, c.n, 0, smJoins | smPolygons, c.flags);
        EXPECT_EQ(model->VertexCount, c.n);
        EXPECT_EQ(model->JoinCount, c.joins);
        EXPECT_EQ(CountPolygons(4), c.quads);
        EXPECT_EQ(CountPolygons(3), c.triangles);
        EXPECT_EQ(CountPolygons(2), c.lines);
        EXPECT_EQ(ModelError, 0);
    }
}

TEST_F(Primitives, RingJoinsOnlyInModeOne) {
    MakeRing(*model, 0, 0, 10, 10, 0, 8, 0, smJoins, pfClosed);
    EXPECT_EQ(model->JoinCount, 8);
    EXPECT_EQ(model->PolygonCount, 0);
}

TEST_F(Primitives, RingStartsAtStartAngleFromPlusYTowardsPlusX) {
    MakeRing(*model, 1, 2, 10, 20, 5, 4, 0, smJoins, 0);
    // Point k lies at (1 + 10 sin a, 2 + 20 cos a) with a = k * 90 degrees, so point 0 is at 2 +
    // 20 = 22 in y and point 1 at 1 + 10 = 11 in x.
    const long double expected[4][2] = {{1, 22}, {11, 2}, {1, -18}, {-9, 2}};
    for (uint16_t v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(X(v), expected[v][0], 1e-9L);
        EXPECT_NEAR(Y(v), expected[v][1], 1e-9L);
        EXPECT_EQ(Z(v), 5);
    }
    model = std::make_unique<Model>(20, 20, 20);
    MakeRing(*model, 0, 0, 10, 10, 0, 4, Real(Pi()) / 2, smJoins, 0);
    EXPECT_NEAR(X(0), 10, 1e-9L);
    EXPECT_NEAR(Y(0), 0, 1e-9L);
}

TEST_F(Primitives, RingOfFewerThanTwoPointsAddsNothing) {
    // Both counts and all three builders work on the same model, so one check at the end shows
    // that none of them added anything or raised an error.
    for (uint16_t n : {0, 1}) {
        MakeRing(*model, 0, 0, 10, 10, 0, n, 0, smJoins | smPolygons, pfClosed);
        MakeCone(*model, 0, 0, 10, 10, 0, 5, n, 0, pfClosed);
        MakeCylinder(*model, 0, 0, 10, 10, 10, 10, 0, 5, n, 0, pfClosed);
    }
    EXPECT_EQ(model->VertexCount, 0);
    EXPECT_EQ(model->JoinCount, 0);
    EXPECT_EQ(model->PolygonCount, 0);
    EXPECT_EQ(ModelError, 0);
}

TEST_F(Primitives, RectangleCornersInOrder) {
    MakeRectangle(*model, 1, 2, 3, 4, 7, pfClosed | pfDoubleSided | pfKeepOrder);
    ASSERT_EQ(model->VertexCount, 4);
    // The corners start at (x1, y2) and run through (x2, y2) and (x2, y1) to (x1, y1), which is
    // clockwise with y pointing up.
    const long double expected[4][2] = {{1, 4}, {3, 4}, {3, 2}, {1, 2}};
    for (uint16_t v = 0; v < 4; ++v) {
        EXPECT_EQ(X(v), expected[v][0]);
        EXPECT_EQ(Y(v), expected[v][1]);
        EXPECT_EQ(Z(v), 7);
    }
    EXPECT_EQ(model->JoinCount, 4);
    ASSERT_EQ(model->PolygonCount, 1);
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{0, 1, 2, 3}));
    // pfKeepOrder only steers how the polygon is added; it is not stored with the other two flags.
    EXPECT_EQ(model->Polygons[0].Flags, pfClosed | pfDoubleSided);
}

TEST_F(Primitives, BoxHasEightVerticesTwelveJoinsSixConsistentFaces) {
    MakeBox(*model, 0, 0, 0, 10, 10, 10, pfClosed);
    EXPECT_EQ(model->VertexCount, 8);
    EXPECT_EQ(model->JoinCount, 12);
    EXPECT_EQ(CountPolygons(4), 6);
    // The reference point is the middle of the box. A result of 0 would mean that the faces
    // disagree about which way they turn as seen from there.
    const int facing = FacingOfAllPolygons(5, 5, 5);
    EXPECT_NE(facing, 0) << "faces of one box must all turn the same way";
    // The vertex orders are copied out because replacing the model below destroys the first box.
    std::vector<std::vector<uint16_t>> faces;
    for (int p = 0; p < 6; ++p) faces.push_back(PolygonVertices(p));

    // A second corner nearer than the first gives the opposite vertex order on every face; as
    // the first rectangle then lies on the far side, the faces still turn the same way.
    for (long double z2 : {0.0L, 10.0L}) {
        SCOPED_TRACE(::testing::Message() << "z2=" << z2);
        model = std::make_unique<Model>(20, 20, 20);
        // With z2 = 10 both corners have the same z. This pins the tie: a box without depth gets
        // the reversed order too.
        MakeBox(*model, 0, 0, 10, 10, 10, z2, pfClosed);
        for (int p = 0; p < 6; ++p) {
            std::vector<uint16_t> reversed = faces[p];
            std::reverse(reversed.begin(), reversed.end());
            EXPECT_EQ(PolygonVertices(p), reversed) << "face " << p;
        }
        // The flat box has no inside from which a facing could be judged, so only the deep one is
        // compared.
        if (z2 == 0) {
            EXPECT_EQ(FacingOfAllPolygons(5, 5, 5), facing);
        }
    }
}

TEST_F(Primitives, ConeCountsAndApex) {
    MakeCone(*model, 1, 2, 10, 10, 0, 30, 6, 0, pfClosed);
    EXPECT_EQ(model->VertexCount, 7);
    EXPECT_EQ(model->JoinCount, 12);
    EXPECT_EQ(CountPolygons(4), 2);
    // The base fill of six points comes first, as polygons 0 and 1, followed by one triangle for
    // each of the six base edges. The apex is added after the ring and so has index 6.
    EXPECT_EQ(CountPolygons(3), 6);
    EXPECT_EQ(X(6), 1);
    EXPECT_EQ(Y(6), 2);
    EXPECT_EQ(Z(6), 30);
    for (uint16_t p = 2; p < 8; ++p) {
        const std::vector<uint16_t> v = PolygonVertices(p);
        EXPECT_NE(std::find(v.begin(), v.end(), 6), v.end()) << "fan triangle " << p;
    }
    EXPECT_NE(FacingOfAllPolygons(1, 2, 10), 0);
}

TEST_F(Primitives, CylinderCountsAndConsistentFaces) {
    MakeCylinder(*model, 0, 0, 10, 10, 10, 10, 0, 20, 8, 0, pfClosed);
    EXPECT_EQ(model->VertexCount, 16);
    EXPECT_EQ(model->JoinCount, 24);
    // Each end of eight points is filled with (8 - 2) / 2 = 3 quads, and the side adds one quad
    // per point, 14 in all.
    EXPECT_EQ(CountPolygons(4), 3 + 3 + 8);
    const int facing = FacingOfAllPolygons(0, 0, 10);
    EXPECT_NE(facing, 0);
    model = std::make_unique<Model>(200, 200, 200);
    // The midpoint of the axis is (0, 0, 10) for both directions, so the two facings can be
    // compared directly.
    MakeCylinder(*model, 0, 0, 10, 10, 10, 10, 20, 0, 8, 0, pfClosed);
    EXPECT_EQ(FacingOfAllPolygons(0, 0, 10), facing) << "the faces follow the gesture, not the order of z";
}

TEST_F(Primitives, SphereOfThreeLevelsHasTwoPolesAndOneRing) {
    const uint16_t n = 8;
    MakeSphere(*model, V(0, 0, 0), V(10, 10, 10), n, 3, 0, pfClosed);
    EXPECT_EQ(model->VertexCount, 2 + n);
    EXPECT_EQ(CountPolygons(3), 2 * n);
    EXPECT_EQ(model->PolygonCount, 2 * n);
    // The ring has n joins, and each pole is tied to all n ring points: 8 + 8 + 8 = 24.
    EXPECT_EQ(model->JoinCount, 3 * n);
    EXPECT_NEAR(Z(0), 10, 1e-9L);
    EXPECT_NEAR(Z(n + 1), -10, 1e-9L);
    EXPECT_NEAR(std::hypot(X(1), Y(1)), 10, 1e-9L);
    EXPECT_NE(FacingOfAllPolygons(0, 0, 0), 0);
}

TEST_F(Primitives, SphereLevelsRingsAndFacing) {
    struct Case {
        uint16_t n, m;
    };
    for (const Case c : {Case{6, 5}, Case{10, 10}, Case{3, 4}}) {
        SCOPED_TRACE(::testing::Message() << "n=" << c.n << " m=" << c.m);
        model = std::make_unique<Model>(200, 400, 400);
        MakeSphere(*model, V(1, 2, 3), V(10, 20, 30), c.n, c.m, 0, pfClosed);
        const int rings = c.m - 2;
        EXPECT_EQ(model->VertexCount, 2 + rings * c.n);
        EXPECT_EQ(CountPolygons(3), 2 * c.n);
        EXPECT_EQ(CountPolygons(4), (rings - 1) * c.n);
        // Joins run around the rings, from the poles to the outer rings, and between neighbouring
        // rings. For n = 10 and m = 10 there are 8 rings, giving 80 + 20 + 70 = 170.
        EXPECT_EQ(model->JoinCount, rings * c.n + 2 * c.n + (rings - 1) * c.n);
        const long double L = c.m - 1;
        for (int k = 1; k <= rings; ++k) {
            // Index 0 is the upper pole, so ring k begins at 1 + (k - 1) * n. Its first point lies
            // towards +y, which lets Y show the ring's radius; for m = 5, ring 2 is the equator
            // with z = 3 and y = 2 + 20.
            const uint16_t v = static_cast<uint16_t>(1 + (k - 1) * c.n);
            EXPECT_NEAR(Z(v), 3 + 30 * std::cos(k * 3.14159265358979323846L / L), 1e-7L) << "ring " << k;
            EXPECT_NEAR(Y(v) - 2, 20 * std::sin(k * 3.14159265358979323846L / L), 1e-7L) << "ring " << k;
        }
        EXPECT_NE(FacingOfAllPolygons(1, 2, 3), 0);
    }
}

TEST_F(Primitives, SphereNeedsThreeLevels) {
    // Two levels would be the poles alone, with no ring to hang faces on, so not even the poles
    // are added.
    MakeSphere(*model, V(0, 0, 0), V(10, 10, 10), 8, 2, 0, pfClosed);
    EXPECT_EQ(model->VertexCount, 0);
    EXPECT_EQ(model->PolygonCount, 0);
}

TEST_F(Primitives, ImpossibleSphereIsRefusedAsFull) {
    // This asks for 2 + 59998 * 60000 = 3599880002 vertices, more than a signed 32-bit count can
    // hold. The refusal comes before the first vertex, not when the model runs full.
    MakeSphere(*model, V(0, 0, 0), V(10, 10, 10), 60000, 60000, 0, pfClosed);
    EXPECT_EQ(ModelError, meVerticesFull);
    EXPECT_EQ(model->VertexCount, 0);
}

TEST_F(Primitives, ShapesLandThroughCurrentTransform) {
    Transform view;
    RotationY(view, Real(Pi()) / 2);  // the view's x becomes the model's z
    Transform shift;
    SetTranslation(shift, 100, 0, 0);
    // The rotation is applied first and the shift second, so (x, y, 0) becomes (0, y, x) and then
    // (100, y, x). In the other order the shift would be turned into z as well.
    ComposeTransform(shift, kComposeQThenP, view);
    CurrentTransform = &view;
    MakeRectangle(*model, 0, 0, 10, 10, 0, pfClosed);
    // The pointer refers to a local variable, so it must be reset before `view` goes out of scope.
    CurrentTransform = &IdentityTransform;
    for (uint16_t v = 0; v < 4; ++v) {
        EXPECT_NEAR(X(v), 100, 1e-9L);
        EXPECT_TRUE(std::fabs(Z(v)) < 1e-9L || std::fabs(std::fabs(Z(v)) - 10) < 1e-9L);
    }
    // Corners 0 and 1 differ only in the rectangle's x, so their whole distance must show up in
    // the model's z.
    EXPECT_NEAR(std::fabs(Z(1) - Z(0)), 10, 1e-9L);
}

TEST_F(Primitives, CoordinateTooLargeReportsOverflow) {
    MakeRectangle(*model, 0, 0, 1e39L, 1, 0, pfClosed);
    EXPECT_EQ(ModelError, meNumberOverflow);
    // Without this reset the error left by the rectangle would satisfy the second check even if
    // the ring reported nothing.
    ResetModelState();
    MakeRing(*model, 0, 0, 1e39L, 1, 0, 4, 0, smJoins, 0);
    EXPECT_EQ(ModelError, meNumberOverflow);
}
