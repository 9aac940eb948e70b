// The creation tools through the real executor: what a gesture in a Side or Front view builds
// lies in (or straddles) the plane of the 3D cursor, a Ctrl turn moves the ring's first point,
// lines close or stay open, the Rotate tool copies the selection onto its ring, and a cancelled
// gesture builds nothing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandExecutor.h"
#include "gfx/StrokeFont.h"
#include "tests/views/CreationToolsFixture.h"

namespace creation_tools_tests {
namespace {

class CreationToModelTest : public CreationToolsTest {
  protected:
    void SetUp() override {
        CreationToolsTest::SetUp();
        ResetExecutorState();
        SetCommandSink(&executor);
    }
    void TearDown() override {
        SetCommandSink(nullptr);
        CreationToolsTest::TearDown();
        ResetExecutorState();
    }
    // The model's extent on one axis (0 x, 1 y, 2 z).
    std::pair<double, double> Extent(int axis) const {
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < model->VertexCount; ++i) {
            const Vector3& p = model->Vertices[i].Position;
            const double v = D(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return {lo, hi};
    }
    CommandExecutor executor;
};

class SideViewToModelTest : public CreationToModelTest {
  protected:
    SideViewToModelTest() { viewPlane = kPlaneZY; }
};

TEST_F(SideViewToModelTest, EveryShapeLiesInOrStraddlesTheCursorPlane) {
    SetVector(Real(20), Real(4), Real(-6), AppState.CursorPosition);
    AppState.ConeSegments = AppState.CircleSegments = AppState.CylinderSegments = 8;
    AppState.SphereSegments = 8;
    AppState.SphereLevels = 4;
    AppState.GridColumns = 3;
    AppState.GridRows = 2;
    const std::string rectangle =
        Move(120, 120) + "press left\nwait 10\n" + Move(160, 140) + "release left\nwait 20\n";
    const std::string ring =
        Move(200, 175) + "press left\nwait 10\n" + Move(230, 185) + "release left\nwait 20\n";
    struct Case {
        uint16_t tool;
        const std::string& script;
        int vertices;
        double halfDepth;  // how far the shape reaches on both sides of x = 20
    } cases[] = {
        {kSquare, rectangle, 4, 0}, {kGrid, rectangle, 6, 0},
        {kCube, rectangle, 8, 15},                                   // 40 x 20 units: 30 deep
        {kCircle, ring, 8, 0},                                       // radii 31 and 11
        {kCylinder, ring, 16, 21},                                   // as high as rx + ry
        {kCone, ring, 9, 21},       {kSphere, ring, 2 + 2 * 8, 21},  // the third radius (rx + ry) / 2
    };
    for (const Case& c : cases) {
        const std::string what = "tool " + std::to_string(c.tool);
        model->ClearModel();
        AppState.CurrentTool = c.tool;
        Play(c.script);
        ASSERT_EQ(model->VertexCount, c.vertices) << what;
        const auto [xlo, xhi] = Extent(0);
        EXPECT_NEAR(xlo, 20 - c.halfDepth, 1e-6) << what;
        EXPECT_NEAR(xhi, 20 + c.halfDepth, 1e-6) << what;
        // The screen's right is the model's z, its down the model's y.
        const auto [zlo, zhi] = Extent(2);
        const auto [ylo, yhi] = Extent(1);
        if (c.tool == kSquare || c.tool == kGrid || c.tool == kCube) {
            EXPECT_NEAR(zlo, -80, 1e-6) << what;
            EXPECT_NEAR(zhi, -40, 1e-6) << what;
            EXPECT_NEAR(ylo, -55, 1e-6) << what;
            EXPECT_NEAR(yhi, -35, 1e-6) << what;
        } else if (c.tool != kSphere) {
            EXPECT_NEAR(zlo, -31, 1e-6) << what;
            EXPECT_NEAR(zhi, 31, 1e-6) << what;
            EXPECT_NEAR(ylo, -11, 1e-6) << what;
            EXPECT_NEAR(yhi, 11, 1e-6) << what;
        }
    }
    // The 3D text stands in the cursor plane too.
    ASSERT_TRUE(LoadStrokeFont(std::string(VORLIN_SOURCE_DIR) + "/data/simp.chr", AppState.StrokeFont));
    AppState.StrokeFontLoaded = true;
    AppState.Text3D = "VL";
    model->ClearModel();
    AppState.CurrentTool = kText;
    Play(rectangle);
    EXPECT_GT(model->VertexCount, 4);
    const auto [xlo, xhi] = Extent(0);
    EXPECT_NEAR(xlo, 20, 1e-6);
    EXPECT_NEAR(xhi, 20, 1e-6);
    FreeStrokeFont(AppState.StrokeFont);
    AppState.StrokeFontLoaded = false;

    // The cone's base is on the side of positive x, its apex (the vertex after the base ring)
    // on the other.
    model->ClearModel();
    AppState.CurrentTool = kCone;
    Play(ring);
    ASSERT_EQ(model->VertexCount, 9);
    EXPECT_NEAR(D(model->Vertices[8].Position.x), 20 - 21, 1e-6);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 20 + 21, 1e-6);
}

TEST_F(CreationToModelTest, ADotLandsInTheCursorPlane) {
    SetVector(Real(3), Real(-2), Real(9), AppState.CursorPosition);
    AppState.CurrentTool = kDot;
    Play(Move(213, 177) + "press left\nwait 10\nrelease left\nwait 20\n");
    ASSERT_EQ(model->VertexCount, 1);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 13, 1e-9);
    EXPECT_NEAR(D(model->Vertices[0].Position.y), 2, 1e-9);
    EXPECT_NEAR(D(model->Vertices[0].Position.z), 9, 1e-9);
}

TEST_F(CreationToModelTest, CtrlTurnsTheFirstPointOfTheRing) {
    AppState.CurrentTool = kCircle;
    AppState.CircleSegments = 6;
    // With Ctrl the movement turns the start angle (50 pixels: 0.5 radians); without it the
    // radii grow (1 + 30, 1 + 10).
    Play("hold ctrl\n" + Move(200, 175) + "press left\nwait 10\n" + Move(250, 175) + "free ctrl\nwait 10\n" +
         Move(280, 185) + "release left\nwait 20\n");
    ASSERT_EQ(model->VertexCount, 6);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 31 * std::sin(0.5), 1e-6);
    EXPECT_NEAR(D(model->Vertices[0].Position.y), 11 * std::cos(0.5), 1e-6);
}

TEST_F(CreationToModelTest, ClosedAndOpenLinesBecomeClosedAndOpenOutlines) {
    AppState.CurrentTool = kLine;
    // Closed by a click beside the first point: three points, three joins.
    Play(Move(120, 120) + "click\n" + Move(160, 120) + "click\n" + Move(160, 160) + "click\n" +
         Move(122, 119) + "click\nwait 20\n");
    EXPECT_EQ(model->VertexCount, 3);
    EXPECT_EQ(model->JoinCount, 3);
    EXPECT_EQ(model->PolygonCount, 1);
    // Ended by a key: the pointer's place is the last of three points, two joins.
    model->ClearModel();
    Play(Move(120, 120) + "click\n" + Move(160, 120) + "click\n" + Move(170, 150) + "key f1\nwait 20\n");
    EXPECT_EQ(model->VertexCount, 3);
    EXPECT_EQ(model->JoinCount, 2);
    EXPECT_EQ(model->PolygonCount, 1);
    EXPECT_NEAR(D(model->Vertices[2].Position.x), -30, 1e-9);
    EXPECT_NEAR(D(model->Vertices[2].Position.y), -25, 1e-9);
}

TEST_F(CreationToModelTest, RotateToolCopiesTheSelectionOntoTheRingPoints) {
    // One selected vertex: its copies stand on the six points of the ring (radii 31 and 11).
    AddVertexAt(-50, 40, 3);
    model->SelectVertex(0);
    model->ComputeSelectionBox();
    SetVector(Real(0), Real(0), Real(8), AppState.CursorPosition);
    AppState.RotatedFormSegments = 6;
    AppState.CurrentTool = kRotate;
    Play(Move(200, 175) + "press left\nwait 10\n" + Move(230, 185) + "release left\nwait 20\n");
    ASSERT_EQ(model->VertexCount, 1 + 6);
    for (int i = 0; i < 6; ++i) {
        const Vector3& p = model->Vertices[1 + i].Position;
        const double t = i * std::numbers::pi / 3;
        EXPECT_NEAR(D(p.x), 31 * std::sin(t), 1e-6) << "copy " << i;
        EXPECT_NEAR(D(p.y), 11 * std::cos(t), 1e-6) << "copy " << i;
        EXPECT_NEAR(D(p.z), 8, 1e-6) << "copy " << i;
    }
    // The selection itself stays where it was.
    EXPECT_NEAR(D(model->Vertices[0].Position.x), -50, 1e-9);
    EXPECT_NEAR(D(model->Vertices[0].Position.z), 3, 1e-9);
}

TEST_F(CreationToModelTest, ASquareAppearsWhereItWasDrawnAtAnyScaleScrollAndPlane) {
    SetVector(Real(7), Real(-3), Real(11), AppState.CursorPosition);
    AppState.CurrentTool = kSquare;
    struct Case {
        uint8_t plane;
        double scale;
        int scrollX, scrollY;
    } cases[] = {
        {kPlaneXY, 1, 0, 0}, {kPlaneXY, 2, 30, -20}, {kPlaneZY, 0.5, -40, 10},
        {kPlaneXZ, 3, 5, 5}, {kPlaneXZ, -1, 0, 0},  // a negative scale mirrors the view
    };
    for (const Case& c : cases) {
        const std::string what = "plane " + std::to_string(c.plane) + " scale " + std::to_string(c.scale);
        CloseView(view);
        view = AddEditView(c.plane);
        view->ScrollTo(c.scrollX, c.scrollY);
        ViewScale = Real48(c.scale);
        DrawView(view);
        model->ClearModel();
        Play(Move(130, 120) + "press left\nwait 10\n" + Move(170, 150) + "release left\nwait 20\n");
        ASSERT_EQ(model->VertexCount, 4) << what;
        // The four corners come back onto the screen where the mouse put them, in some order.
        std::vector<std::pair<int, int>> corners;
        for (int i = 0; i < 4; ++i) {
            const ScreenPosition at = ModelToScreen(model->Vertices[i].Position, *view);
            corners.emplace_back(at.x, at.y);
        }
        std::sort(corners.begin(), corners.end());
        const std::vector<std::pair<int, int>> drawn = {{130, 120}, {130, 150}, {170, 120}, {170, 150}};
        EXPECT_EQ(corners, drawn) << what;
    }
}

TEST_F(CreationToModelTest, ACancelledGestureBuildsNothing) {
    for (uint16_t tool : {kSquare, kCube, kCircle, kSphere}) {
        AppState.CurrentTool = tool;
        Play(Move(150, 150) + "press left\nwait 10\n" + Move(180, 170) +
             "press right\nwait 10\nrelease left\nrelease right\nwait 20\n");
        EXPECT_EQ(model->VertexCount, 0) << "tool " << tool;
        EXPECT_EQ(model->JoinCount, 0) << "tool " << tool;
    }
}

}  // namespace
}  // namespace creation_tools_tests
