// The perspective view: its small models, the keys and commands that turn it and choose the
// display mode, dragging with the mouse, the pan offset, and its drawing layers.
#include <cmath>

#include "render/Renderers.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Feeds keys, commands and scripted mouse input to one perspective view and checks the angles,
// matrices, screen points and pixels that result. Key and Command call the view's HandleEvent
// directly and read the cleared event as "handled", while the drag tests go through Play. Handlers
// change the angles or the translation, and the result must reach the model and the small cursor
// and selection box models alike. The model, AppState and PerspectivePan are shared with the view,
// so several tests put the eye back at the origin first to get round screen numbers. The
// projection used in those numbers is offset * 500 / depth from a centre of (480, 360).
double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

// Compares the nine rotation elements and the translation one by one within 1e-9, since Real48
// arithmetic need not give identical bits. The label tells apart the several matrices that one
// test compares.
void ExpectSameMatrix(const Transform& a, const Transform& b, const char* what) {
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(D(a.m[i]), D(b.m[i]), 1e-9) << what << " m" << i;
    EXPECT_NEAR(D(a.t.x), D(b.t.x), 1e-9) << what;
    EXPECT_NEAR(D(a.t.y), D(b.t.y), 1e-9) << what;
    EXPECT_NEAR(D(a.t.z), D(b.t.z), 1e-9) << what;
}

// The rotation panel's part: a view that carries a rotation.
class RotationPanel : public View, public RotationSender {
  public:
    Vector3 RotationToAdd() const override { return rotation; }
    Vector3 rotation;
};

// The base set-up runs first, because the view is added to what it prepares. Each test gets a
// fresh view through it.
class PerspectiveViewTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        view = AddPerspectiveView();
    }
    // Offers a key to the view; true when it handled it.
    bool Key(uint8_t ch) {
        // The character travels in KeyChar and not in the event, so it must be set before
        // HandleEvent is called. KeyScan is zeroed so that a scan code from an earlier key can't
        // take part.
        KeyChar = ch;
        KeyScan = 0;
        Event e;
        e.what = evKeyDown;
        view->HandleEvent(e);
        // A handler clears what when it consumes the event; an ignored event keeps evKeyDown.
        return e.what == 0;
    }
    // The info pointer carries the sender for commands such as cmAddRotation. Its default of null
    // suits the commands that need no sender.
    bool Command(uint16_t code, View* info = nullptr) {
        Event e;
        e.what = evCommand;
        e.command = code;
        e.info = info;
        view->HandleEvent(e);
        return e.what == 0;
    }
    PerspectiveView* view = nullptr;
};

TEST_F(PerspectiveViewTest, SmallModelsAreBuiltWithAttributeSixAndEditingStartsWithFive) {
    // Building the small models uses attribute 6, so this also checks that the construction
    // doesn't leave 6 behind for the user's first polygon.
    EXPECT_EQ(CurrentAttribute, 5);
    EXPECT_EQ(view->SelectionBoxModel.VertexCount, 8);
    EXPECT_EQ(view->SelectionBoxModel.JoinCount, 12);
    ASSERT_GT(view->SelectionBoxModel.PolygonCount, 0);
    EXPECT_EQ(view->SelectionBoxModel.Polygons[0].Attribute, 6);
    // Six end points and three joins make three separate arms. Their half length of 7 is what the
    // XOR layer test below turns into 14 pixels.
    EXPECT_EQ(view->CursorModel.VertexCount, 6);
    EXPECT_EQ(view->CursorModel.JoinCount, 3);
    EXPECT_NEAR(D(view->CursorModel.Vertices[1].Position.x), 7, 1e-9);
    EXPECT_NEAR(D(view->CursorModel.Vertices[4].Position.z), -7, 1e-9);
    EXPECT_EQ(view->scrollX, 0);
    EXPECT_EQ(view->limits, kViewScrollLimits);
}

TEST_F(PerspectiveViewTest, RotationKeysTurnByTheStepInRadiansAndKeepTheTranslation) {
    // Set once, before the loop: the translation must survive all six turns, not just the first.
    SetVector(Real(1), Real(2), Real(300), model->ViewMatrix.t);
    struct Case {
        uint8_t key;
        double x, y, z;
    } cases[] = {{'a', 3, 0, 0},  {'z', -3, 0, 0}, {',', 0, 3, 0},
                 {'.', 0, -3, 0}, {'x', 0, 0, 3},  {'c', 0, 0, -3}};
    for (const Case& c : cases) {
        // The matrix is rebuilt from the angles, so they start from zero in each case. Otherwise
        // the 3 from "a" would still be there when "z" is checked.
        SetVector(Real(0), Real(0), Real(0), view->RotationAngles);
        EXPECT_TRUE(Key(c.key)) << c.key;
        EXPECT_NEAR(D(view->RotationAngles.x), c.x, 1e-9) << c.key;
        EXPECT_NEAR(D(view->RotationAngles.y), c.y, 1e-9) << c.key;
        EXPECT_NEAR(D(view->RotationAngles.z), c.z, 1e-9) << c.key;
        Transform expected;
        BuildRotation(expected, Real(c.x), Real(c.y), Real(c.z));
        SetVector(Real(1), Real(2), Real(300), expected.t);
        ExpectSameMatrix(model->ViewMatrix, expected, "view matrix");
        // The small models hold their own view matrix. If a turn missed them, the box and the
        // cursor would be drawn from the old viewpoint.
        ExpectSameMatrix(view->SelectionBoxModel.ViewMatrix, expected, "selection box model");
        ExpectSameMatrix(view->CursorModel.ViewMatrix, expected, "cursor model");
    }
}

TEST_F(PerspectiveViewTest, RotationTextShowsRadiansWithOneDecimal) {
    EXPECT_EQ(view->RotationText(), "Rotation:0.0,0.0,0.0");
    Key('a');
    EXPECT_EQ(view->RotationText(), "Rotation:3.0,0.0,0.0");
    // Each "c" takes 3 from z, so two of them give -6.0 while x keeps its 3.0.
    Key('c');
    Key('c');
    EXPECT_EQ(view->RotationText(), "Rotation:3.0,0.0,-6.0");
}

// The eye starts, and goes back on Tab, at the focal factor over the flat views' scale in front
// of the origin: at the model origin it sat inside every object drawn at the start zoom.
TEST_F(PerspectiveViewTest, TabResetsTheMatrixAndTheAnglesWithTheEyeInFrontOfTheOrigin) {
    Transform start;
    SetIdentity(start);
    // At this distance a point at the origin is magnified by 500 / distance, which is exactly
    // ViewScale, so the object starts at the size the flat views show.
    const double distance = 500 / D(ViewScale);
    ASSERT_GT(distance, 0);
    start.t.z = Real(distance);
    ExpectSameMatrix(model->ViewMatrix, start, "at the start");
    Key('a');
    // Both the angles and the translation are spoiled before Tab, so a reset of only one of them
    // would fail.
    SetVector(Real(5), Real(6), Real(7), model->ViewMatrix.t);
    EXPECT_TRUE(Key(kcTab));
    ExpectSameMatrix(model->ViewMatrix, start, "view matrix");
    ExpectSameMatrix(view->CursorModel.ViewMatrix, start, "cursor model");
    EXPECT_EQ(view->RotationText(), "Rotation:0.0,0.0,0.0");
    Key('x');
    EXPECT_TRUE(Command(cmResetRotation));
    EXPECT_EQ(view->RotationText(), "Rotation:0.0,0.0,0.0");
}

// "w" and its command keep the turn and move the centre of the object's bounding box onto the
// view's centre (allowing for the pan), far enough that the whole object fits inside the view.
TEST_F(PerspectiveViewTest, WholeObjectCentresTheObjectAndFitsItIntoTheView) {
    // Bits 0, 1 and 2 of the corner number choose x, y and z: corner 5 is (900, -400, 2000). The
    // box lies well away from the origin, so centring needs a real move.
    for (int corner = 0; corner < 8; ++corner)
        AddVertexAt(corner & 1 ? 900 : 500, corner & 2 ? -100 : -400, corner & 4 ? 2000 : 1200);
    view->RotationAngles.y = Real(0.7);
    // Writing an angle directly doesn't touch the matrices; they follow only after this call.
    view->RebuildRotation();
    view->ScrollTo(30, -20);
    struct Case {
        const char* how;
        bool key;
    } cases[] = {{"the w key", true}, {"the command", false}};
    for (const Case& c : cases) {
        // Clears what the previous case found, so the command has to work out the translation
        // itself.
        SetVector(Real(0), Real(0), Real(0), model->ViewMatrix.t);
        EXPECT_TRUE(c.key ? Key('w') : Command(cmFrameObject)) << c.how;
        EXPECT_NEAR(D(view->RotationAngles.y), 0.7, 1e-9) << c.how;
        // Makes the projection begin at the first vertex; the loop below would otherwise read old
        // screen points.
        model->FirstNewVertex = 0;
        const int16_t cx = int16_t(view->bounds.x1 + HalfWidth(view->bounds));
        const int16_t cy = int16_t(view->bounds.y1 + HalfHeight(view->bounds));
        ProjectPerspective(cx, cy, *model);
        // Starting from the opposite ends of the 16-bit range lets the first vertex replace all
        // four limits.
        int left = 32767, right = -32768, top = 32767, bottom = -32768;
        for (uint16_t i = 0; i < model->VertexCount; ++i) {
            EXPECT_GT(D(model->VertexDepth[i]), 1) << c.how << ": vertex " << i << " at or behind the eye";
            left = std::min<int>(left, model->ScreenPoints[i].x);
            right = std::max<int>(right, model->ScreenPoints[i].x);
            top = std::min<int>(top, model->ScreenPoints[i].y);
            bottom = std::max<int>(bottom, model->ScreenPoints[i].y);
        }
        EXPECT_GT(left, view->bounds.x1) << c.how;
        EXPECT_LT(right, view->bounds.x2) << c.how;
        EXPECT_GT(top, view->bounds.y1) << c.how;
        EXPECT_LT(bottom, view->bounds.y2) << c.how;
        // Not lost in the middle either: it spans a good part of the smaller half.
        EXPECT_GT(std::max(right - left, bottom - top),
                  std::min(HalfWidth(view->bounds), HalfHeight(view->bounds)))
            << c.how;
    }
}

TEST_F(PerspectiveViewTest, StepAndDisplayModeKeys) {
    struct Case {
        uint8_t key;
        int step;
        uint16_t depth;
    } cases[] = {{'s', 4, dmLines},      {'s', 5, dmLines},        {'S', 4, dmLines},
                 {'1', 4, dmDots},       {'2', 4, dmLines},        {'3', 4, dmHiddenLines},
                 {'4', 4, dmFlatShaded}, {'5', 4, dmSmoothShaded}, {'6', 4, dmByAttribute}};
    // The rows run in order on one view, so each expects what the earlier ones left: the step goes
    // 3, 4, 5, 4 and then stays, while the digits change only the mode.
    for (const Case& c : cases) {
        EXPECT_TRUE(Key(c.key)) << c.key;
        EXPECT_EQ(AppState.RotationStep, c.step) << c.key;
        EXPECT_EQ(AppState.RenderDepth, c.depth) << c.key;
    }
    // Letters are case-sensitive, so "A" doesn't turn the object, and only the digits 1 to 6
    // choose a mode.
    for (uint8_t other : {'q', '7', '0', 'A', ' '}) EXPECT_FALSE(Key(other)) << other;
    EXPECT_EQ(view->RotationText(), "Rotation:0.0,0.0,0.0");
}

TEST_F(PerspectiveViewTest, StepStaysWithinItsRange) {
    // Both ends belong to the range: 64 and -64 are kept, and a further key in the same direction
    // changes nothing.
    AppState.RotationStep = 64;
    Key('s');
    EXPECT_EQ(AppState.RotationStep, 64);
    AppState.RotationStep = -64;
    Key('S');
    EXPECT_EQ(AppState.RotationStep, -64);
}

TEST_F(PerspectiveViewTest, Commands) {
    SetIdentity(model->ViewMatrix);  // the eye at the origin, as the cases below are set out
    // The mode constants double as command codes and are stored in RenderDepth as they are, so
    // their values must stay consecutive for this loop.
    for (uint16_t code = dmDots; code <= dmSmoothShaded; ++code) {
        EXPECT_TRUE(Command(code)) << code;
        EXPECT_EQ(AppState.RenderDepth, code);
    }
    RotationPanel panel;
    SetVector(Real(0), Real(1.5), Real(0), panel.rotation);
    // The angles add up: two steps of 1.5 give 3.0 about y, and the matrix equals one rotation by
    // 3.0.
    EXPECT_TRUE(Command(cmAddRotation, &panel));
    EXPECT_TRUE(Command(cmAddRotation, &panel));
    EXPECT_NEAR(D(view->RotationAngles.y), 3.0, 1e-9);
    Transform expected;
    BuildRotation(expected, Real(0), Real(3), Real(0));
    ExpectSameMatrix(model->ViewMatrix, expected, "after two panel steps");
    // A sender that is not a RotationSender has no rotation to ask for, so the event must stay
    // unhandled, as it does with a null sender.
    View notAPanel;
    EXPECT_FALSE(Command(cmAddRotation, &notAPanel));
    EXPECT_FALSE(Command(cmAddRotation, nullptr));
    EXPECT_TRUE(Command(cmRedrawPerspective));
    EXPECT_FALSE(Command(201));
}

TEST_F(PerspectiveViewTest, HandledKeysAndCommandsRedrawTheView) {
    // Colour 0 differs from the view's background, so a single background pixel shows whether a
    // redraw took place.
    ClearTo(0);
    Key('q');
    EXPECT_EQ(Pixel(335, 460), 0) << "an unhandled key redrew";
    Key('a');
    EXPECT_EQ(Pixel(335, 460), kViewBackgroundColour);
    ClearTo(0);
    Command(cmRedrawPerspective);
    EXPECT_EQ(Pixel(335, 460), kViewBackgroundColour);
}

TEST_F(PerspectiveViewTest, ScrollingSetsThePanOffset) {
    view->ScrollTo(40, -25);
    // The scroll position is copied into the shared PerspectivePan with its signs unchanged, and
    // depth takes no part.
    EXPECT_EQ(PerspectivePan.x, 40);
    EXPECT_EQ(PerspectivePan.y, -25);
    EXPECT_EQ(PerspectivePan.z, 0);
    EXPECT_EQ(view->scrollX, 40);
}

TEST_F(PerspectiveViewTest, DraggingMovesPushesAndTurnsTheObject) {
    struct Case {
        const char* button;
        int toX, toY;
        double tx, ty, tz, ax, ay;
    } cases[] = {
        {"left", 510, 320, 10, 20, 0, 0, 0},
        {"right", 500, 280, 0, 0, 20, 0, 0},  // up pushes the object away
    };
    for (const Case& c : cases) {
        // From an identity matrix the translation afterwards is the drag alone, one unit per
        // pixel: (510 - 500, 320 - 300) gives (10, 20).
        SetIdentity(model->ViewMatrix);
        Play(std::string("move 500 300\npress ") + c.button + "\nwait 10\nmove " + std::to_string(c.toX) +
             " " + std::to_string(c.toY) + "\nwait 10\nrelease " + c.button + "\nwait 10\n");
        EXPECT_NEAR(D(model->ViewMatrix.t.x), c.tx, 1e-9) << c.button;
        EXPECT_NEAR(D(model->ViewMatrix.t.y), c.ty, 1e-9) << c.button;
        EXPECT_NEAR(D(model->ViewMatrix.t.z), c.tz, 1e-9) << c.button;
        ExpectSameMatrix(view->CursorModel.ViewMatrix, model->ViewMatrix, c.button);
        int16_t x = 0, y = 0;
        uint16_t buttons = 0;
        host::ReadMouse(x, y, buttons);
        EXPECT_EQ(x, 500) << "the pointer goes back to the press point";
        EXPECT_EQ(y, 300);
    }
    // The gesture must give back the full clip rectangle, or later drawing in other views would be
    // cut off.
    EXPECT_EQ(ClipRect, ScreenRect);
}

TEST_F(PerspectiveViewTest, DraggingWithBothButtonsTurnsByHalfPixelsInHundredths) {
    Play(
        "move 500 300\npress left\npress right\nwait 10\nmove 540 280\nwait 10\nrelease right\nrelease "
        "left\nwait 10\n");
    // x: (300 div 2 - 280 div 2) / 100, y: (500 div 2 - 540 div 2) / 100.
    EXPECT_NEAR(D(view->RotationAngles.x), 0.10, 1e-9);
    EXPECT_NEAR(D(view->RotationAngles.y), -0.20, 1e-9);
    Transform expected;
    BuildRotation(expected, Real(0.10), Real(-0.20), Real(0));
    // Only the rotation elements are compared, because the view still stands at its start distance
    // while the expected translation was left without it.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(D(model->ViewMatrix.m[i]), D(expected.m[i]), 1e-9) << i;
}

// ---- drawing -------------------------------------------------------------------------------

TEST_F(PerspectiveViewTest, DrawsTheModelInItsDisplayModeAndTheRotationText) {
    // A join along x at depth 500: on the screen from cx - 40 to cx + 40 at cy = 360.
    SetIdentity(model->ViewMatrix);
    // At depth 500 the factor is 500 / 500 = 1, so x = -40 lands on 480 - 40 = 440.
    AddVertexAt(-40, 0, 500);
    AddVertexAt(40, 0, 500);
    model->AddJoin(0, 1);
    SetVector(Real(0), Real(-100), Real(500), AppState.CursorPosition);  // out of the way
    struct Case {
        // The pixel at 440 is the vertex and the one at 480 the middle of the join. The join
        // belongs to no polygon, so dmHiddenLines leaves both as background.
        uint16_t depth;
        bool dots, join;
    } cases[] = {{dmDots, true, false}, {dmLines, true, true}, {dmHiddenLines, false, false}};
    for (const Case& c : cases) {
        AppState.RenderDepth = c.depth;
        DrawView(view);
        EXPECT_EQ(Pixel(440, 360), c.dots ? kJoinColour : kViewBackgroundColour) << c.depth;
        EXPECT_EQ(Pixel(480, 360), c.join ? kJoinColour : kViewBackgroundColour) << c.depth;
    }
    int textPixels = 0;
    for (int y = 252; y < 270; ++y) {
        // Adds one for each pixel of colour 15. A count is enough here, so the test doesn't depend
        // on the glyph shapes.
        for (int x = 332; x < 450; ++x) textPixels += Pixel(x, y) == 15;
    }
    EXPECT_GT(textPixels, 20) << "no rotation text";
}

TEST_F(PerspectiveViewTest, ProjectsTheWholeModelEvenWhenOnlyAdditionsAreDrawn) {
    SetIdentity(model->ViewMatrix);  // the eye at the origin, as the cases below are set out
    AddVertexAt(-40, 0, 500);
    AddVertexAt(40, 0, 500);
    // Vertex 0 now counts as old. Its screen point is shared with the flat views and means nothing
    // here, so it must be projected again, and FirstNewVertex must come back as 1 for whoever
    // draws next.
    model->FirstNewVertex = 1;
    model->ScreenPoints[0] = ScreenPoint{1, 1};  // as a flat view left it
    AppState.DrawPasses = dpModel;
    DrawView(view);
    EXPECT_EQ(model->ScreenPoints[0].x, 440);
    EXPECT_EQ(model->ScreenPoints[0].y, 360);
    EXPECT_EQ(model->FirstNewVertex, 1);
}

TEST_F(PerspectiveViewTest, CursorAndSelectionBoxAreXorLayers) {
    SetIdentity(model->ViewMatrix);  // the eye at the origin, as the cases below are set out
    AddVertexAt(-40, -20, 500);
    AddVertexAt(40, 20, 500);
    model->SelectVertex(0);
    model->SelectVertex(1);
    // The box is derived from the selected vertices, so both must be selected before this call.
    model->ComputeSelectionBox();
    SetVector(Real(0), Real(0), Real(250), AppState.CursorPosition);
    // A clearing pass alone gives the plain background that the XOR results are compared with.
    AppState.DrawPasses = dpClear;
    DrawView(view);
    const Rect area = R(380, 300, 580, 420);
    const std::vector<uint8_t> before = Pixels(area);
    const uint8_t xored = kViewBackgroundColour ^ kXorLayerColour;

    AppState.DrawPasses = dpCursor;
    DrawView(view);
    // The arms of 7 units at depth 250 reach 14 pixels.
    EXPECT_EQ(Pixel(480 + 10, 360), xored);
    EXPECT_EQ(Pixel(480, 360 - 10), xored);
    // Drawing the same XOR layer twice must restore each pixel; this is how the cursor is removed
    // without redrawing the model.
    DrawView(view);
    EXPECT_EQ(Pixels(area), before);

    AppState.DrawPasses = dpSelectionBox;
    DrawView(view);
    // The front face (z = 497) runs 3 units outside the selection: x from -43 to 43.
    const int left = 480 + static_cast<int>(std::trunc(-43.0 / 497 * 500));
    EXPECT_EQ(Pixel(left, 360), xored);
    DrawView(view);
    EXPECT_EQ(Pixels(area), before);
}

}  // namespace
