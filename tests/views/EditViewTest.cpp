// Edit views: the transform of each plane, the mapping between the screen and the model, and
// the picture of each drawing layer (background, grid, origin mark, joins, nodes, selection box,
// 3D cursor).
#include <cmath>

#include "gfx/Primitives.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Checks edit views by exact numbers: first the coordinate conversions on their own, then single
// pixels read back after a redraw. The pixel checks rest on an added view whose corners are (100,
// 100) and (300, 250), so the model origin lands on (200, 175) when nothing is scrolled. The
// scale, the layer mask and the grid switch are globals, so a test sets those it depends on before
// it draws. Layers drawn by XOR are compared with a copy of the pixels taken beforehand, because a
// second drawing has to give that copy back.
double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

// The view point has three different coordinates, so a swapped axis or a lost sign shows up in the
// result. For the Side plane (1, 2, 3) must become (-3, 2, 1): the depth runs along negative x.
TEST(BuildViewTransform, MapsViewPointsIntoTheModelByPlane) {
    struct Case {
        uint8_t plane;
        double x, y, z;  // the model point of the view point (1, 2, 3)
    } cases[] = {
        {kPlaneZY, -3, 2, 1},  // Side: (-w, v, u)
        {kPlaneXZ, 1, -3, 2},  // Plan: (u, -w, v)
        {kPlaneXY, 1, 2, 3},   // Front: (u, v, w)
    };
    for (const Case& c : cases) {
        Transform t;
        BuildViewTransform(c.plane, t);
        Vector3 p;
        SetVector(Real(1), Real(2), Real(3), p);
        TransformPoint(t, p);
        EXPECT_NEAR(D(p.x), c.x, 1e-9) << "plane " << int(c.plane);
        EXPECT_NEAR(D(p.y), c.y, 1e-9) << "plane " << int(c.plane);
        EXPECT_NEAR(D(p.z), c.z, 1e-9) << "plane " << int(c.plane);
    }
}

using EditViewMapping = ViewsTest;

// An offset is the screen coordinate minus the centre plus the scroll. With scroll (-40, 25) the
// point (100, 100) gives 100 - 200 - 40 = -140 and 100 - 175 + 25 = -50.
TEST_F(EditViewMapping, OriginIsTheCentreLessTheScroll) {
    EditView* view = AddEditView(kPlaneXY);
    struct Case {
        int scrollX, scrollY;
        int x, y;    // a screen point
        int pu, pv;  // its offsets from the origin
    } cases[] = {
        {0, 0, 200, 175, 0, 0},         {0, 0, 230, 155, 30, -20},    {10, -5, 200, 175, 10, -5},
        {-40, 25, 100, 100, -140, -50}, {1000, 1000, 0, 0, 800, 825},
    };
    for (const Case& c : cases) {
        view->scrollX = int16_t(c.scrollX);
        view->scrollY = int16_t(c.scrollY);
        const ViewPoint p = ScreenToView(c.x, c.y, *view);
        EXPECT_EQ(p.h, c.pu) << c.scrollX << "," << c.scrollY << " at " << c.x << "," << c.y;
        EXPECT_EQ(p.v, c.pv) << c.scrollX << "," << c.scrollY << " at " << c.x << "," << c.y;
        // The way back must give the same pixel, even for a point such as (0, 0) that lies outside
        // the view.
        const ScreenPosition back = ViewToScreen(p, *view);
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
    }
}

// Offsets are divided by the scale, and the axis that the view looks along is copied from the
// source point. For Plan at scale 2, (20, -10) becomes x = 10 and z = -5, while y stays 8. A
// negative scale flips both signs.
TEST_F(EditViewMapping, PixelOffsetsBecomeTheViewsTwoModelAxesAndTheSourceKeepsTheThird) {
    Vector3 source;
    SetVector(Real(7), Real(8), Real(9), source);
    struct Case {
        uint8_t plane;
        double scale;
        int pu, pv;
        double x, y, z;
    } cases[] = {
        {kPlaneXY, 1.0, 20, -10, 20, -10, 9}, {kPlaneXY, 0.5, 20, -10, 40, -20, 9},
        {kPlaneZY, 1.0, 20, -10, 7, -10, 20}, {kPlaneXZ, 1.0, 20, -10, 20, 8, -10},
        {kPlaneXZ, 2.0, 20, -10, 10, 8, -5},  {kPlaneXY, -1.0, 20, -10, -20, 10, 9},
    };
    for (const Case& c : cases) {
        ViewScale = Real48(c.scale);
        // ViewPointToModel starts from offsets that already count from the origin, so this view
        // needs no place on the screen. It is destroyed at the end of each pass, before the next
        // case builds its own.
        EditView view(c.plane, *model);
        const Vector3 p = ViewPointToModel(view, c.pu, c.pv, source);
        EXPECT_NEAR(D(p.x), c.x, 1e-9) << "plane " << int(c.plane) << " scale " << c.scale;
        EXPECT_NEAR(D(p.y), c.y, 1e-9) << "plane " << int(c.plane) << " scale " << c.scale;
        EXPECT_NEAR(D(p.z), c.z, 1e-9) << "plane " << int(c.plane) << " scale " << c.scale;
    }
}

// Chains the three conversions. In the Front view x = -15 lands on 200 - 30 - 13 = 157, and the
// way back gives 157 - 200 + 13 = -30, halved to -15. The whole-number scale keeps the projected
// positions on whole pixels, so rounding to the screen loses nothing.
TEST_F(EditViewMapping, AModelPointComesBackFromItsScreenPosition) {
    ViewScale = Real48(2);
    for (uint8_t plane = 0; plane < 3; ++plane) {
        EditView* view = AddEditView(plane);
        view->scrollX = 13;
        view->scrollY = -7;
        Vector3 p;
        SetVector(Real(-15), Real(4), Real(25), p);
        const ScreenPosition s = ModelToScreen(p, *view);
        const ViewPoint offsets = ScreenToView(s.x, s.y, *view);
        // The original point is passed as the source because a screen position holds no depth; the
        // third coordinate can only come from there.
        const Vector3 back = ViewPointToModel(*view, offsets.h, offsets.v, p);
        EXPECT_NEAR(D(back.x), -15, 1e-9) << "plane " << int(plane);
        EXPECT_NEAR(D(back.y), 4, 1e-9) << "plane " << int(plane);
        EXPECT_NEAR(D(back.z), 25, 1e-9) << "plane " << int(plane);
    }
}

TEST_F(EditViewMapping, ViewsRegisterByPlaneUntilDestroyed) {
    {
        // These views live in an inner block so that their destructors have run before the checks
        // that expect empty slots.
        EditView side(kPlaneZY, *model);
        EditView front(kPlaneXY, *model);
        PerspectiveView perspective(*model);
        EXPECT_EQ(FlatViews[0], &side);
        // No Plan view was built, so its slot must stay null instead of taking the next view
        // created.
        EXPECT_EQ(FlatViews[1], nullptr);
        EXPECT_EQ(FlatViews[2], &front);
        EXPECT_EQ(ThePerspectiveView, &perspective);
    }
    EXPECT_EQ(FlatViews[0], nullptr);
    EXPECT_EQ(FlatViews[2], nullptr);
    EXPECT_EQ(ThePerspectiveView, nullptr);
}

// At scale 1 the step is 10 pixels, and halves round up: 0.25 gives 2.5 and so 3. Small and
// negative scales, such as 0.01 (0.1) and -1 (-10), are raised to 1, so the step can't be zero or
// negative.
TEST(CurrentGridSteps, RoundTheSpacingTimesTheScaleAndNeverFallBelowOne) {
    struct Case {
        double scale;
        int step;
    } cases[] = {{1.0, 10}, {0.3, 3}, {0.25, 3}, {0.2, 2}, {0.1, 1}, {0.01, 1}, {-1.0, 1}, {2.5, 25}};
    // This is a plain TEST without the fixture, so it resets the global state itself.
    ResetAppState();
    for (const Case& c : cases) {
        ViewScale = Real48(c.scale);
        const GridSteps s = CurrentGridSteps();
        EXPECT_EQ(s.x, c.step) << "scale " << c.scale;
        EXPECT_EQ(s.y, c.step) << "scale " << c.scale;
    }
    // The loop leaves ViewScale at 2.5, and no fixture follows to tidy up after this test.
    ResetModelState();
}

// ---- drawing -------------------------------------------------------------------------------

using EditViewDrawing = ViewsTest;

TEST_F(EditViewDrawing, BackgroundAndOriginMarkWithoutGrid) {
    AddEditView(kPlaneXY);
    // Clearing to 0 after the view is added and before the redraw lets the checks tell a painted
    // pixel from one the view never touched.
    ClearTo(0);
    RedrawFlatViews();
    EXPECT_EQ(Pixel(100, 100), kViewBackgroundColour);
    EXPECT_EQ(Pixel(300, 250), kViewBackgroundColour);
    // The corners (100, 100) and (300, 250) belong to the view, so the first pixels outside are at
    // x = 99 and x = 301.
    EXPECT_EQ(Pixel(99, 100), 0) << "drawn outside the view";
    EXPECT_EQ(Pixel(301, 250), 0) << "drawn outside the view";
    // The origin mark: two diagonals through (200, 175), five pixels each way (the pixels
    // between the ends are the line slot's).
    for (int d : {-5, 0, 5}) {
        EXPECT_EQ(Pixel(200 + d, 175 + d), kOriginMarkColour) << d;
        EXPECT_EQ(Pixel(200 + d, 175 - d), kOriginMarkColour) << d;
    }
    EXPECT_EQ(Pixel(206, 181), kViewBackgroundColour);
    // With the grid on at this scale, a dot would fall here, ten pixels from the origin each way.
    EXPECT_EQ(Pixel(210, 185), kViewBackgroundColour) << "no grid dots with the grid off";
}

// Scrolling moves the origin and the dots together: scroll (3, -4) puts the origin at (197, 179),
// and dots are counted from there. At scale 0.4 the step would be 4 pixels, and no dots are drawn.
TEST_F(EditViewDrawing, GridDotsFallOnTheOriginEveryStep) {
    EditView* view = AddEditView(kPlaneXY);
    AppState.GridOn = true;
    struct Case {
        double scale;
        int scrollX, scrollY;
        int step;  // 0: no dots
    } cases[] = {{1.0, 0, 0, 10}, {1.0, 3, -4, 10}, {0.5, 0, 0, 5},
                 {0.5, 7, 0, 5},  {0.4, 0, 0, 0},   {2.0, 0, 0, 20}};
    for (const Case& c : cases) {
        ViewScale = Real48(c.scale);
        view->scrollX = int16_t(c.scrollX);
        view->scrollY = int16_t(c.scrollY);
        RedrawFlatViews();
        const int ox = 200 - c.scrollX, oy = 175 - c.scrollY;
        if (c.step == 0) {
            // Starts at 1 to stay clear of the origin mark. With a step of 4, k = 2 and k = 4 (20
            // and 40 pixels) are places where dots would otherwise fall.
            for (int k = 1; k <= 5; ++k)
                EXPECT_EQ(Pixel(ox + 10 * k, oy + 10 * k), kViewBackgroundColour) << k;
            continue;
        }
        const int s = c.step;
        // Away from the origin mark: a dot, and the pixels between dots.
        EXPECT_EQ(Pixel(ox + 3 * s, oy + 2 * s), kGridDotColour) << "scale " << c.scale;
        EXPECT_EQ(Pixel(ox - 3 * s, oy - 2 * s), kGridDotColour) << "scale " << c.scale;
        EXPECT_EQ(Pixel(ox + 3 * s + 1, oy + 2 * s), kViewBackgroundColour) << "scale " << c.scale;
        EXPECT_EQ(Pixel(ox + 3 * s, oy + 2 * s - 1), kViewBackgroundColour) << "scale " << c.scale;
        // The first column and row of dots lie within one step of the view's edges.
        int firstX = -1;
        for (int x = 100; x < 100 + s; ++x) {
            if (Pixel(x, oy + 2 * s) == kGridDotColour) firstX = x;
        }
        // If no dot was found, firstX is still -1 and the check fails too: -1 - 200 = -201 is not
        // a multiple of the step. With scroll 3 the dot is at 107, and 107 - 197 = -90 is a
        // multiple of 10.
        EXPECT_EQ((firstX - ox) % s, 0) << "scale " << c.scale;
    }
}

TEST_F(EditViewDrawing, CursorIsAnXorCrossWithAHollowCentreAndASecondDrawingRemovesIt) {
    AddEditView(kPlaneXY);
    RedrawFlatViews();
    SetVector(Real(30), Real(20), Real(99), AppState.CursorPosition);
    const Rect around = R(215, 180, 245, 210);
    const std::vector<uint8_t> before = Pixels(around);
    // Only the cursor layer is drawn from here on. If the background were repainted as well, the
    // second redraw would show a fresh cursor instead of removing the first.
    AppState.DrawPasses = dpCursor;
    RedrawFlatViews();
    const int cx = 230, cy = 195;
    const uint8_t xored = kViewBackgroundColour ^ kXorLayerColour;
    // Each bar is two pixels thick and reaches seven pixels from the centre. Offsets 0 and 1 are
    // left out because the bars overlap there.
    for (int d : {-7, -3, 2, 7}) {
        EXPECT_EQ(Pixel(cx + d, cy), xored) << d;
        EXPECT_EQ(Pixel(cx + d, cy + 1), xored) << d;
        EXPECT_EQ(Pixel(cx, cy + d), xored) << d;
        EXPECT_EQ(Pixel(cx + 1, cy + d), xored) << d;
    }
    // The bars cross over four pixels, drawn twice.
    EXPECT_EQ(Pixel(cx, cy), kViewBackgroundColour);
    EXPECT_EQ(Pixel(cx + 1, cy + 1), kViewBackgroundColour);
    EXPECT_EQ(Pixel(cx - 8, cy), kViewBackgroundColour);
    EXPECT_EQ(Pixel(cx, cy + 8), kViewBackgroundColour);
    EXPECT_EQ(Pixel(cx + 2, cy + 2), kViewBackgroundColour);
    RedrawFlatViews();
    EXPECT_EQ(Pixels(around), before);
}

// Each view shows the two coordinates of its own plane. Side puts z = -40 across, at 200 - 40 =
// 160, and y = 20 down, at 195; Plan puts z down, at 175 - 40 = 135.
TEST_F(EditViewDrawing, CursorFollowsThePlanesAxes) {
    SetVector(Real(30), Real(20), Real(-40), AppState.CursorPosition);
    struct Case {
        uint8_t plane;
        int cx, cy;
    } cases[] = {{kPlaneZY, 160, 195}, {kPlaneXZ, 230, 135}, {kPlaneXY, 230, 195}};
    for (const Case& c : cases) {
        EditView* view = AddEditView(c.plane);
        // The cursor pass alone paints no background, so the colour that the XOR works on has to
        // be laid down first.
        ClearTo(kViewBackgroundColour);
        AppState.DrawPasses = dpCursor;
        DrawView(view);
        EXPECT_EQ(Pixel(c.cx + 5, c.cy), kViewBackgroundColour ^ kXorLayerColour) << "plane " << int(c.plane);
        EXPECT_EQ(Pixel(c.cx, c.cy - 5), kViewBackgroundColour ^ kXorLayerColour) << "plane " << int(c.plane);
        CloseView(view);
    }
}

TEST_F(EditViewDrawing, JoinsAndNodesAreSeparateLayers) {
    EditView* view = AddEditView(kPlaneXY);
    AddVertexAt(-40, 0, 0);
    AddVertexAt(40, 0, 0);
    model->AddJoin(0, 1);
    // Neither vertex is selected, so without this switch the node pass would have no markers to
    // draw.
    AppState.ShowAllNodes = true;
    struct Case {
        uint8_t passes;
        bool join, nodes;
    } cases[] = {{dpClear, false, false},
                 {dpClear | dpJoins, true, false},
                 {dpClear | dpNodes, false, true},
                 {dpAll, true, true}};
    // Every mask includes dpClear, so the picture of one case is wiped before the next is checked.
    for (const Case& c : cases) {
        AppState.DrawPasses = c.passes;
        DrawView(view);
        // A point of the join away from the origin mark and the markers.
        EXPECT_EQ(Pixel(225, 175), c.join ? kJoinColour : kViewBackgroundColour) << int(c.passes);
        // The markers' top edge: (sx - 3 .. sx + 1, sy - 2) for the vertex at (160, 175).
        EXPECT_EQ(Pixel(158, 173), c.nodes ? 7 : kViewBackgroundColour) << int(c.passes);
        EXPECT_EQ(Pixel(242, 173), c.nodes ? 7 : kViewBackgroundColour) << int(c.passes);
    }
}

TEST_F(EditViewDrawing, WithoutShowAllNodesOnlySelectedVerticesGetMarkers) {
    EditView* view = AddEditView(kPlaneXY);
    AddVertexAt(-40, 0, 0);
    AddVertexAt(40, 0, 0);
    AppState.ShowAllNodes = false;
    AppState.SelectMode = 162;  // no selection box in the way
    model->SelectVertex(1);
    DrawView(view);
    EXPECT_EQ(Pixel(158, 173), kViewBackgroundColour);
    EXPECT_EQ(Pixel(242, 173), 7);
}

TEST_F(EditViewDrawing, RepeatedRectanglesReuseTheFirstProjection) {
    EditView* view = AddEditView(kPlaneXY);
    AddVertexAt(10, 10, 0);
    // Plants a position that projecting (10, 10, 0) can't give. If it survives a draw, the vertex
    // was not projected again.
    model->ScreenPoints[0] = ScreenPoint{1, 2};
    view->state |= sfRedrawRepeat;
    view->Draw();
    EXPECT_EQ(model->ScreenPoints[0].x, 1);
    EXPECT_EQ(model->ScreenPoints[0].y, 2);
    view->state &= uint8_t(~sfRedrawRepeat);
    // This draw has to come second, since it overwrites the planted value with the real
    // projection, (200 + 10, 175 + 10).
    view->Draw();
    EXPECT_EQ(model->ScreenPoints[0].x, 210);
    EXPECT_EQ(model->ScreenPoints[0].y, 185);
}

TEST_F(EditViewDrawing, SelectionBoxByModeAndItsSecondDrawingRemovesIt) {
    EditView* view = AddEditView(kPlaneXY);
    AddVertexAt(-20, -10, 0);
    AddVertexAt(30, 20, 0);
    model->SelectVertex(0);
    model->SelectVertex(1);
    model->ComputeSelectionBox();
    const ScreenBox box = SelectionBoxOnScreen(*view);
    // The pixel positions below are worked out from these corners, so the test stops here if the
    // box is wrong.
    ASSERT_EQ(box.x1, 180);
    ASSERT_EQ(box.y1, 165);
    ASSERT_EQ(box.x2, 230);
    ASSERT_EQ(box.y2, 195);
    const Rect around = R(160, 145, 250, 215);
    const uint8_t xored = kViewBackgroundColour ^ kXorLayerColour;
    struct Case {
        uint16_t mode;
        bool frame, handles;
    } cases[] = {{160, true, true}, {161, true, false}, {162, false, false}};
    for (const Case& c : cases) {
        AppState.SelectMode = c.mode;
        // Draws a bare background for the copy; the box is then drawn alone, twice, and the second
        // drawing must bring the copy back. In mode 162 neither drawing may change a pixel.
        AppState.DrawPasses = dpClear;
        DrawView(view);
        const std::vector<uint8_t> before = Pixels(around);
        AppState.DrawPasses = dpSelectionBox;
        DrawView(view);
        // The frame 8 pixels outside the box, here on its left edge between the handles.
        EXPECT_EQ(Pixel(172, 170), c.frame ? xored : kViewBackgroundColour) << c.mode;
        // The bottom-right handle's far corner.
        EXPECT_EQ(Pixel(241, 206), c.handles ? xored : kViewBackgroundColour) << c.mode;
        DrawView(view);
        EXPECT_EQ(Pixels(around), before) << c.mode;
    }
}

TEST_F(EditViewDrawing, SetViewScaleRefusesZeroAndRedrawsEitherWay) {
    AddEditView(kPlaneXY);
    AddVertexAt(10, 0, 0);
    ClearTo(0);
    SetViewScale(Real(2));
    EXPECT_EQ(D(ViewScale), 2.0);
    // The redraw also projects the vertices again: x = 10 at scale 2 lands on 200 + 20 = 220.
    EXPECT_EQ(model->ScreenPoints[0].x, 220);
    // The first redraw already painted the background, so the screen is cleared again; otherwise
    // the pixel check after the refused scale would prove nothing.
    ClearTo(0);
    SetViewScale(Real(0));
    EXPECT_EQ(D(ViewScale), 2.0);
    EXPECT_EQ(Pixel(100, 100), kViewBackgroundColour) << "redrawn after a refused scale";
    SetViewScale(Real(-1));
    EXPECT_EQ(model->ScreenPoints[0].x, 190) << "a negative scale mirrors";
}

}  // namespace
