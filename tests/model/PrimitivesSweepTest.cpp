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
    // The copy at ring point 1 is turned by RotationZ(-quarter turn): (-1, -1) goes to (1, -1).
    EXPECT_NEAR(X(8) - ring->Vertices[1].Position.x, 1, 1e-9L);
    EXPECT_NEAR(Y(8) - ring->Vertices[1].Position.y, -1, 1e-9L);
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
