// Projection into the flat and perspective views, checked against values worked out by hand.
#include "render/Projection.h"

#include <gtest/gtest.h>

#include "numbers/Transform.h"

namespace {

class ProjectionTest : public ::testing::Test {
  protected:
    // The vertex and polygon tests share global state such as PerspectivePan, so it is reset on
    // both sides of each test. The identity view makes the expected values simple quotients.
    void SetUp() override {
        ResetModelState();
        ResetProjectionState();
        model.ViewMatrix = IdentityTransform;
    }
    void TearDown() override {
        ResetModelState();
        ResetProjectionState();
    }

    uint16_t Add(Real x, Real y, Real z) {
        Vector3 v;
        SetVector(x, y, z, v);
        model.AddVertex(v);
        // The index of the vertex just added, read from the count after the add.
        return uint16_t(model.VertexCount - 1);
    }

    Model model{16, 16, 16};
};

TEST_F(ProjectionTest, FlatPlanesTakeTheirTwoCoordinates) {
    Add(1, 2, 3);
    struct Case {
        int plane;
        int16_t sx, sy;
    };
    // The vertex (1, 2, 3) has three different coordinates, so a swapped axis shows up. At scale 1
    // the centre (100, 50) is simply added to the two that the plane uses.
    for (const Case& c :
         {Case{kPlaneZY, 100 + 3, 50 + 2}, Case{kPlaneXZ, 100 + 1, 50 + 3}, Case{kPlaneXY, 101, 52}}) {
        SCOPED_TRACE(c.plane);
        ProjectFlat(c.plane, 100, 50, Real(1), model);
        EXPECT_EQ(model.ScreenPoints[0].x, c.sx);
        EXPECT_EQ(model.ScreenPoints[0].y, c.sy);
    }
}

TEST_F(ProjectionTest, FlatRoundsToNearestWithHalvesToEven) {
    // At scale 0.3, (10, 5, -3) on plane 0: -0.9 rounds to -1 and 1.5 to 2.
    Add(10, 5, -3);
    ProjectFlat(kPlaneZY, 200, 100, Real(Real48(0.3L)), model);
    EXPECT_EQ(model.ScreenPoints[0].x, 199);
    EXPECT_EQ(model.ScreenPoints[0].y, 102);

    struct Case {
        double u;
        int16_t expected;
    };
    // 2.5 and 3.5 go to the even neighbours 2 and 4. The last two cases are no halves: -2.6 must
    // give -3, where cutting off the fraction would give -2.
    const Case cases[] = {{2.5, 2}, {3.5, 4},  {-2.5, -2}, {-3.5, -4},
                          {0.5, 0}, {-0.5, 0}, {2.4, 2},   {-2.6, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        // Emptying the model makes the next Add write vertex 0 again, the one that is read below.
        model.VertexCount = 0;
        Add(Real(c.u), 0, 0);
        ProjectFlat(kPlaneXY, 0, 0, Real(1), model);
        EXPECT_EQ(model.ScreenPoints[0].x, c.expected);
    }
}

TEST_F(ProjectionTest, StartsAtFirstNewVertex) {
    Add(1, 1, 1);
    Add(2, 2, 2);
    // A marker value no projection here would give; if it survives, vertex 0 was skipped.
    model.ScreenPoints[0] = {-7, -7};
    model.FirstNewVertex = 1;
    ProjectFlat(kPlaneXY, 0, 0, Real(1), model);
    EXPECT_EQ(model.ScreenPoints[0].x, -7);
    EXPECT_EQ(model.ScreenPoints[1].x, 2);

    // With no new vertices both projections must do nothing, not even touch the last point.
    model.FirstNewVertex = model.VertexCount;
    model.ScreenPoints[1] = {-9, -9};
    ProjectFlat(kPlaneXY, 0, 0, Real(1), model);
    ProjectPerspective(0, 0, model);
    EXPECT_EQ(model.ScreenPoints[1].x, -9);
}

TEST_F(ProjectionTest, PerspectiveWithIdentityDividesByDepth) {
    Add(1, 2, 4);
    ProjectPerspective(320, 240, model);
    // A coordinate is divided by the depth and multiplied by 500: 1 / 4 * 500 = 125 and 2 / 4 *
    // 500 = 250.
    EXPECT_EQ(model.ScreenPoints[0].x, 320 + 125);
    EXPECT_EQ(model.ScreenPoints[0].y, 240 + 250);
    EXPECT_EQ(static_cast<long double>(model.VertexDepth[0].ToDouble()), 4.0L);
}

TEST_F(ProjectionTest, PerspectiveTakesDepthOneAtOrBehindTheEye) {
    Add(1, -2, 0);  // depth exactly 0
    Add(3, 1, -5);  // behind the eye
    ProjectPerspective(10, 20, model);
    // Depths of zero and below are replaced by 1, which avoids a division by zero and leaves the
    // coordinates simply times 500.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(model.VertexDepth[i].ToDouble(), 1.0);
    EXPECT_EQ(model.ScreenPoints[0].x, 10 + 500);
    EXPECT_EQ(model.ScreenPoints[0].y, 20 - 1000);
    EXPECT_EQ(model.ScreenPoints[1].x, 10 + 1500);
    EXPECT_EQ(model.ScreenPoints[1].y, 20 + 500);
}

TEST_F(ProjectionTest, TurnedAndPannedPerspectiveUsesTheMatrixColumnByColumn) {
    // Rows (0, 1, 0), (-1, 0, 0), (0, 0, 1); translation (0, 0, 10); pan (2, 3, 0).
    Transform& m = model.ViewMatrix;
    const long double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    // The nine values go in row by row, while each view coordinate is summed down a column: depth
    // takes elements 2, 5 and 8. A transposed matrix would give other results.
    for (int k = 0; k < 9; ++k) m.m[k] = Real48(rows[k]);
    SetVector(0, 0, 10, m.t);
    PerspectivePan = {2, 3, 0};
    // A copy, to show afterwards that the projection left the model's own matrix alone.
    const Transform before = m;

    Add(1, 2, 3);
    ProjectPerspective(100, 100, model);
    // depth = m2*1 + m5*2 + m8*3 + 10 = 13; X = m0*1 + m3*2 + m6*3 - 2 = -4; Y = m1*1 - 3 = -2.
    EXPECT_EQ(model.VertexDepth[0].ToDouble(), 13.0);
    // The fraction is cut off towards zero here, unlike in the flat views; rounding would give
    // 154.
    EXPECT_EQ(model.ScreenPoints[0].x, 100 - 153);  // trunc(-4 / 13 * 500) = trunc(-153.8)
    EXPECT_EQ(model.ScreenPoints[0].y, 100 - 76);   // trunc(-2 / 13 * 500) = trunc(-76.9)
    // The pan is taken off for the projection only.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m[k].ToDouble(), before.m[k].ToDouble());
    // Would be -2 if the pan had stayed in the translation.
    EXPECT_EQ(m.t.x.ToDouble(), 0.0);
    EXPECT_EQ(m.t.y.ToDouble(), 0.0);
    EXPECT_EQ(m.t.z.ToDouble(), 10.0);
}

TEST_F(ProjectionTest, FarPointsAreKeptWithinTheScreenPointLimit) {
    Add(Real(1e30), Real(-1e30), 1);  // depth 1: X * 500 is far beyond 16 bits
    Add(Real(1e30), Real(1e30), Real(1e-30));
    ProjectPerspective(0, 0, model);
    EXPECT_EQ(model.ScreenPoints[0].x, kScreenPointLimit);
    EXPECT_EQ(model.ScreenPoints[0].y, -kScreenPointLimit);
    EXPECT_EQ(model.ScreenPoints[1].x, kScreenPointLimit);

    // The limit holds for the sum with the centre: had only the scaled coordinate been limited,
    // 30000 would still be added on top.
    ProjectFlat(kPlaneXY, 30000, -30000, Real(1000), model);
    EXPECT_EQ(model.ScreenPoints[0].x, kScreenPointLimit);
    EXPECT_EQ(model.ScreenPoints[0].y, -kScreenPointLimit);
}

TEST_F(ProjectionTest, PolygonDepthKeyIsTheNegatedMeanDepth) {
    const uint16_t a = Add(0, 0, 2), b = Add(1, 0, 4), c = Add(0, 1, 6), d = Add(1, 1, 8);
    model.AddTriangle(a, b, c, pfKeepOrder);
    model.AddQuad(a, b, c, d, pfKeepOrder);
    ProjectPerspective(0, 0, model);
    // Reads the vertex depths that ProjectPerspective has just stored, so it must come after it.
    ComputePolygonDepths(model);
    // The mean of 2, 4 and 6, negated; the quad has the mean of 2, 4, 6 and 8. Negated, an
    // ascending sort puts the farthest polygon first.
    EXPECT_EQ(model.PolygonDepth[0].ToDouble(), -4.0);
    EXPECT_EQ(model.PolygonDepth[1].ToDouble(), -5.0);
}

}  // namespace
