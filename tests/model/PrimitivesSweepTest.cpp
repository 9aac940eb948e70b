#include <gtest/gtest.h>

#include <cmath>

#include "EditingFixture.h"
#include "model/Editing.h"
#include "model/Primitives.h"

using Sweeps = EditingTest;

TEST_F(Sweeps, RotateAroundEightSegmentsOfFivePoints) {
    for (int k = 0; k < 5; ++k) AddVertex(10 + k, 2 * k, 0);
    model->SelectAll();
    RotateAround(*model, kAxisY, 8, pfClosed);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, 5 + 40);
    EXPECT_EQ(model->PolygonCount, 40);
    EXPECT_EQ(CountPolygons(4), 40);
    EXPECT_EQ(model->JoinCount, 8 * (5 + 5));
    EXPECT_EQ(CurrentTransform, &IdentityTransform);
    // The first copy lies on the profile; the copies are bridged among themselves, never to it.
    for (uint16_t j = 0; j < 5; ++j) {
        EXPECT_NEAR(X(5 + j), X(j), 1e-12L);
        EXPECT_NEAR(Z(5 + j), 0, 1e-12L);
    }
    for (uint16_t p = 0; p < model->PolygonCount; ++p)
        for (uint16_t v : PolygonVertices(p)) EXPECT_GE(v, 5) << "polygon " << p;
    // Segment 2 of 8 is a quarter turn about y: (10, 0, 0) goes to (0, 0, 10).
    EXPECT_NEAR(X(15), 0, 1e-9L);
    EXPECT_NEAR(Z(15), 10, 1e-9L);
    EXPECT_NEAR(Y(16), 2, 1e-12L);
    // The last copy closes back onto the first.
    bool closesRing = false;
    for (uint16_t p = 0; p < model->PolygonCount; ++p) {
        const std::vector<uint16_t> v = PolygonVertices(p);
        const bool hasLast = std::find(v.begin(), v.end(), 40) != v.end();
        const bool hasFirst = std::find(v.begin(), v.end(), 5) != v.end();
        closesRing = closesRing || (hasLast && hasFirst);
    }
    EXPECT_TRUE(closesRing);
}

TEST_F(Sweeps, RotateAroundNeedsSelection) {
    AddVertex(1, 0, 0);
    RotateAround(*model, kAxisX, 8, pfClosed);
    EXPECT_EQ(ModelError, meNoSelection);
    EXPECT_EQ(model->VertexCount, 1);
}

TEST_F(Sweeps, RotateAroundTooLargeIsRefusedAsFull) {
    for (int k = 0; k < 20; ++k) AddVertex(10, k, 0);
    model->SelectAll();
    RotateAround(*model, kAxisY, 255, pfClosed);
    EXPECT_EQ(ModelError, meVerticesFull);
    EXPECT_EQ(model->VertexCount, 20);
    EXPECT_EQ(CurrentTransform, &IdentityTransform);
}

class RingCopiesTest : public EditingTest {
  protected:
    void SetUp() override {
        EditingTest::SetUp();
        ring = std::make_unique<Model>(30, 30, 30);
        MakeRing(*ring, 0, 0, 100, 100, 0, 4, 0, smJoins | smPolygons, pfClosed);
        // A selected square of side 2 centred on (5, 5, 0).
        AddVertex(4, 4, 0);
        AddVertex(6, 4, 0);
        AddVertex(6, 6, 0);
        AddVertex(4, 6, 0);
        model->AddQuad(0, 1, 2, 3, pfKeepOrder);
        model->AddJoin(0, 1);
        model->SelectAll();
    }
    std::unique_ptr<Model> ring;
};

TEST_F(RingCopiesTest, CopiesCentredOnEveryRingPoint) {
    RingCopies(*model, *ring, pfClosed, false, kAxisZ);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, 4 + 16);
    EXPECT_EQ(model->PolygonCount, 1 + 4);
    EXPECT_EQ(model->JoinCount, 1 + 4);
    EXPECT_EQ(CurrentTransform, &IdentityTransform);
    // The selection is back where it was and still selected; the copies are not.
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_NEAR(X(0), 4, 1e-12L);
    EXPECT_NEAR(Y(2), 6, 1e-12L);
    EXPECT_EQ(model->Vertices[4].Flags & vfSelected, 0);
    for (int i = 0; i < 4; ++i) {
        long double cx = 0, cy = 0;
        for (int k = 0; k < 4; ++k) {
            cx += X(4 + 4 * i + k) / 4;
            cy += Y(4 + 4 * i + k) / 4;
        }
        SCOPED_TRACE(i);
        EXPECT_NEAR(cx, ring->Vertices[i].Position.x, 1e-9L);
        EXPECT_NEAR(cy, ring->Vertices[i].Position.y, 1e-9L);
    }
    // The copy at ring point 1 turns as the ring point did from (0, 100) to (100, 0): (-1, -1)
    // goes to (-1, 1).
    EXPECT_NEAR(X(8) - ring->Vertices[1].Position.x, -1, 1e-9L);
    EXPECT_NEAR(Y(8) - ring->Vertices[1].Position.y, 1, 1e-9L);
}

// Each copy turns with its ring point, like spokes of a wheel: a part of the selection that
// points away from the ring's centre at the first ring point points away from it at every ring
// point, in each of the three flat views (the ring is built through the view's transform and the
// copies turn about that view's depth axis). In the Front view the copies once turned the other
// way, so that half of them pointed inwards.
TEST_F(RingCopiesTest, CopiesTurnWithTheirRingPointInEveryFlatView) {
    struct Case {
        const char* view;
        int axis;
        int rows[3][3];  // the view's transform: model = rows * (u, v, w)
    } cases[] = {
        {"Side", kAxisX, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
        {"Plan", kAxisY, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {"Front", kAxisZ, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Transform view;
        SetIdentity(view);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) view.m[3 * r + k] = Real(c.rows[r][k]);
        Model wheel(30, 30, 30);
        CurrentTransform = &view;
        MakeRing(wheel, 0, 0, 100, 100, 0, 6, 0, smJoins, pfClosed);
        CurrentTransform = &IdentityTransform;
        // Two selected points, the second 10 units further out than the first along the
        // direction of ring point 0.
        model->ClearModel();
        const Vector3& first = wheel.Vertices[0].Position;
        const long double out[3] = {first.x.ToDouble() / 100, first.y.ToDouble() / 100,
                                    first.z.ToDouble() / 100};
        AddVertex(7, 3, -2);
        AddVertex(7 + 10 * out[0], 3 + 10 * out[1], -2 + 10 * out[2]);
        model->SelectAll();
        RingCopies(*model, wheel, pfClosed, false, c.axis);
        ASSERT_EQ(ModelError, 0);
        ASSERT_EQ(model->VertexCount, 2 + 2 * 6);
        for (int i = 0; i < 6; ++i) {
            const Vector3& at = wheel.Vertices[i].Position;
            const long double radial[3] = {at.x.ToDouble() / 100, at.y.ToDouble() / 100,
                                           at.z.ToDouble() / 100};
            const int inner = 2 + 2 * i, outer = inner + 1;
            const long double spoke[3] = {X(outer) - X(inner), Y(outer) - Y(inner), Z(outer) - Z(inner)};
            const long double along = spoke[0] * radial[0] + spoke[1] * radial[1] + spoke[2] * radial[2];
            EXPECT_NEAR(along, 10, 1e-6L) << "copy " << i;
        }
    }
}

TEST_F(RingCopiesTest, ConnectedCopiesAreBridgedInARing) {
    RingCopies(*model, *ring, pfClosed, true, kAxisZ);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, 4 + 16);
    EXPECT_EQ(model->PolygonCount, 1 + 4 * 4);  // side quads only, no copied faces
    EXPECT_EQ(model->JoinCount, 1 + 4 * (1 + 4));
    // The last copy (vertices 16..19) is bridged to the first (4..7).
    EXPECT_TRUE(HasJoin(4, 16));
    EXPECT_TRUE(HasJoin(8, 4));
}

TEST_F(RingCopiesTest, NeedsSelectionAndRingJoins) {
    Model empty(30, 30, 30);
    RingCopies(*model, empty, pfClosed, false, kAxisZ);
    EXPECT_EQ(ModelError, meNoSelection);
    ResetModelState();
    model->ClearSelection();
    RingCopies(*model, *ring, pfClosed, false, kAxisZ);
    EXPECT_EQ(ModelError, meNoSelection);
    EXPECT_EQ(model->VertexCount, 4);
}
