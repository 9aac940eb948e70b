// The generators and editing operations computed in the reduced build's software arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Editing.h"
#include "model/Model.h"
#include "model/Primitives.h"

namespace {

class LiteGeometry : public ::testing::Test {
  protected:
    void SetUp() override { ResetModelState(); }
    void TearDown() override { ResetModelState(); }
    double X(uint16_t v) const { return model.Vertices[v].Position.x.ToDouble(); }
    double Y(uint16_t v) const { return model.Vertices[v].Position.y.ToDouble(); }
    double Z(uint16_t v) const { return model.Vertices[v].Position.z.ToDouble(); }
    Model model{2900, 3200, 3200};
};

}  // namespace

// Seven levels are two poles and five rings of 12 vertices, 62 in all. Each must lie 10 from the
// centre (1, 2, 3), which is taken off again before measuring.
TEST_F(LiteGeometry, SphereRingsLieOnTheSphere) {
    Vector3 centre, radii;
    SetVector(1, 2, 3, centre);
    SetVector(10, 10, 10, radii);
    MakeSphere(model, centre, radii, 12, 7, 0, pfClosed);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model.VertexCount, 2 + 5 * 12);
    for (uint16_t v = 0; v < model.VertexCount; ++v) {
        const double r =
            std::sqrt((X(v) - 1) * (X(v) - 1) + (Y(v) - 2) * (Y(v) - 2) + (Z(v) - 3) * (Z(v) - 3));
        EXPECT_NEAR(r, 10, 1e-9) << "vertex " << v;
    }
}

// The four corners keep their numbers; vertex 4 is the centre (4, 2), and the four edge midpoints
// complete the nine, vertex 6 being the one at (8, 2). The mirror then takes x to 8 - x, so
// vertices 6 and 0 change sides.
TEST_F(LiteGeometry, QuadDivideMidpointsAndMirror) {
    MakeRectangle(model, 0, 0, 8, 4, 0, pfClosed | pfKeepOrder);
    model.SelectAll();
    QuadDivide(model);
    ASSERT_EQ(model.VertexCount, 9);
    EXPECT_EQ(X(4), 4);
    EXPECT_EQ(Y(4), 2);
    EXPECT_EQ(X(6), 8);
    EXPECT_EQ(Y(6), 2);
    model.SelectAll();
    MirrorSelection(model, kAxisX);
    EXPECT_EQ(X(6), 0);
    EXPECT_EQ(X(0), 8);
}

// The two profile points stay, and four steps add two vertices each. Vertices 2 and 3 stand at the
// starting angle, so 4 and 5 are the profile after a quarter turn: (10, 0, 0) becomes (0, 0, 10).
TEST_F(LiteGeometry, RotateAroundQuarterTurn) {
    Vector3 p;
    SetVector(10, 0, 0, p);
    model.AddVertex(p);
    SetVector(10, 5, 0, p);
    model.AddVertex(p);
    model.SelectAll();
    RotateAround(model, kAxisY, 4, pfClosed);
    ASSERT_EQ(model.VertexCount, 2 + 8);
    EXPECT_NEAR(X(4), 0, 1e-9);
    EXPECT_NEAR(Z(4), 10, 1e-9);
    EXPECT_NEAR(Y(5), 5, 1e-9);
    EXPECT_EQ(model.PolygonCount, 8);
}

TEST_F(LiteGeometry, WaveGridAndOverflow) {
    MakeGrid(model, 0, 0, 30, 20, 5, 4, 3, true, false, 0);
    EXPECT_NEAR(Z(6), 5 + 8 * std::cos(5.0) * std::sin(20.0 / 3), 1e-9);
    MakeRectangle(model, 0, 0, 1e38, 1e38, 0, 0);
    MakeRing(model, 0, 0, 1e38, 1e38, 0, 4, 0, smJoins, 0);
    EXPECT_EQ(ModelError, 0) << "large but storable";
    // Both ends fit below the limit of about 1.7e38, but their distance is 3e38. The 1e38 shapes
    // above start at 0, so their span is no larger than their coordinates.
    MakeGrid(model, -1.5e38, 0, 1.5e38, 1, 0, 3, 2, false, false, 0);
    EXPECT_EQ(ModelError, meNumberOverflow) << "the span x2 - x1 does not fit";
}
