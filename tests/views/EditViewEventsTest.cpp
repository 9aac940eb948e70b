// Edit views and the mouse: placing the 3D cursor with the right button (snapped to the grid
// when it is on), handing a left press to the tool's gesture and its command to the executor,
// the coordinates update, and panning and zooming with Shift and Ctrl.
#include "tests/views/ViewsTestSupport.h"
#include "ui/Window.h"

namespace {

double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

// What the recording gesture saw and what it does.
struct GestureScript {
    int runs = 0;
    uint16_t tool = 0;
    Rect clip{};
    uint8_t drawColour = 0;
    uint16_t endButtons = 0;  // the buttons at the gesture's end
    GestureOutcome outcome = goCommand;
    uint16_t code = 0;        // 0: keep the tool's code
    uint16_t changeTool = 0;  // 0: leave CurrentTool alone
};
GestureScript script;

GestureOutcome RecordingGesture(EditView&, uint16_t tool, ViewCommand& command) {
    ++script.runs;
    script.tool = tool;
    script.clip = ClipRect;
    script.drawColour = DrawColour;
    host::headless::SetButtons(script.endButtons);
    MousePoll();
    host::headless::SetButtons(0);  // released afterwards, so the view's WaitRelease returns
    if (script.code != 0) command.code = script.code;
    Vector3 p;
    SetVector(Real(1), Real(2), Real(3), p);
    command.AddPoint(p);
    command.number = 77;
    if (script.changeTool != 0) AppState.CurrentTool = script.changeTool;
    return script.outcome;
}

class EditViewMouse : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        script = GestureScript();
    }
    // A press (and a poll of it by the event loop) at (x, y).
    static void PressAt(int x, int y, uint16_t buttons) {
        PointerAt(x, y, buttons);
        MouseStep();
    }
};

TEST_F(EditViewMouse, RightClickPlacesTheCursorInThePlaneAndKeepsTheDepth) {
    struct Case {
        uint8_t plane;
        double x, y, z;
    } cases[] = {
        {kPlaneXY, 40, -20, 5},  // Front: x and y, z kept
        {kPlaneZY, 1, -20, 40},  // Side: z and y, x kept
        {kPlaneXZ, 40, 3, -20},  // Plan: x and z, y kept
    };
    for (const Case& c : cases) {
        EditView* view = AddEditView(c.plane);
        SetVector(Real(1), Real(3), Real(5), AppState.CursorPosition);
        PressAt(240, 155, mbRight);
        PointerAt(240, 155, 0);
        MouseStep();
        EXPECT_NEAR(D(AppState.CursorPosition.x), c.x, 1e-9) << "plane " << int(c.plane);
        EXPECT_NEAR(D(AppState.CursorPosition.y), c.y, 1e-9) << "plane " << int(c.plane);
        EXPECT_NEAR(D(AppState.CursorPosition.z), c.z, 1e-9) << "plane " << int(c.plane);
        EXPECT_EQ(AppState.CopiesAxis, c.plane);
        CloseView(view);
    }
}

TEST_F(EditViewMouse, CursorIsErasedAndRedrawnAtItsNewPlace) {
    EditView* view = AddEditView(kPlaneXY);
    DrawView(view);
    const uint8_t xored = kViewBackgroundColour ^ kXorLayerColour;
    ASSERT_EQ(Pixel(205, 175), xored) << "the cursor at the origin";
    PressAt(250, 200, mbRight);
    EXPECT_EQ(Pixel(255, 200), xored);
    EXPECT_EQ(Pixel(205, 175), kViewBackgroundColour) << "old cursor not erased";
    // Held and moved, the cursor follows.
    PressAt(260, 210, mbRight);
    EXPECT_EQ(Pixel(265, 210), xored);
    EXPECT_EQ(Pixel(255, 200), kViewBackgroundColour);
    EXPECT_EQ(AppState.DrawPasses, dpAll);
}

TEST_F(EditViewMouse, WithTheGridOnTheCursorLandsOnAGridPoint) {
    AppState.GridOn = true;
    struct Case {
        double scale;
        int x, y;       // the press
        double mx, my;  // the cursor's model x and y
    } cases[] = {
        {1.0, 243, 192, 40, 10},  // steps of 10 from the view's centre (200, 175)
        {1.0, 157, 166, -50, -10},
        {0.3, 210, 175, 30, 0},   // steps of 3 pixels: (200 + 9) / 0.3
        {0.1, 213, 175, 130, 0},  // step 1: no snapping
    };
    for (const Case& c : cases) {
        ViewScale = Real48(c.scale);
        EditView* view = AddEditView(kPlaneXY);
        PressAt(c.x, c.y, mbRight);
        PointerAt(c.x, c.y, 0);
        MouseStep();
        EXPECT_NEAR(D(AppState.CursorPosition.x), c.mx, 1e-6) << "scale " << c.scale << " at " << c.x;
        EXPECT_NEAR(D(AppState.CursorPosition.y), c.my, 1e-6) << "scale " << c.scale << " at " << c.y;
        EXPECT_EQ(SnapGrid.stepX, 0) << "snapping outlived the event";
        CloseView(view);
    }
}

TEST_F(EditViewMouse, LeftPressRunsTheToolsGestureInsideTheViewAndIssuesItsCommand) {
    EditView* view = AddEditView(kPlaneZY);
    AppState.CurrentTool = 6142;
    SetToolGesture(6142, RecordingGesture);
    ClipRect = R(0, 0, 250, 479);
    PressAt(150, 150, mbLeft);
    EXPECT_EQ(script.runs, 1);
    EXPECT_EQ(script.tool, 6142);
    EXPECT_EQ(script.clip, R(100, 100, 250, 250));
    EXPECT_EQ(script.drawColour, kGestureColour);
    EXPECT_EQ(ClipRect, R(0, 0, 250, 479)) << "clip not restored";
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].code, 6142);
    EXPECT_EQ(sink.commands[0].number, 77);
    EXPECT_EQ(sink.commands[0].pointCount, 1);
    EXPECT_EQ(sink.views[0], view);
    EXPECT_EQ(MouseState.buttons, 0) << "the view waits for the release";
}

TEST_F(EditViewMouse, WhatBecomesOfTheGesturesCommand) {
    struct Case {
        const char* what;
        uint16_t endButtons;
        GestureOutcome outcome;
        uint16_t code;
        bool issued;
    } cases[] = {
        {"released", 0, goCommand, 0, true},
        {"left still held", mbLeft, goCommand, 0, true},
        {"cancelled by both buttons", mbLeft | mbRight, goCommand, 0, false},
        {"copies need both buttons", mbLeft | mbRight, goCommand, cmCopyByGesture, true},
        {"no command", 0, goNothing, 0, false},
        {"issued by the gesture", 0, goIssued, 0, false},
    };
    AddEditView(kPlaneXY);
    SetToolGesture(kToolSelect, RecordingGesture);
    for (const Case& c : cases) {
        script = GestureScript();
        script.endButtons = c.endButtons;
        script.outcome = c.outcome;
        script.code = c.code;
        sink.commands.clear();
        PressAt(150, 150, mbLeft);
        EXPECT_EQ(script.runs, 1) << c.what;
        EXPECT_EQ(sink.commands.size(), c.issued ? 1u : 0u) << c.what;
    }
}

TEST_F(EditViewMouse, TheToolChosenByAGestureLastsOneCommand) {
    AddEditView(kPlaneXY);
    SetToolGesture(kToolSelect, RecordingGesture);
    script.changeTool = 6145;
    AppState.DrawPasses = dpCursor;
    PressAt(150, 150, mbLeft);
    EXPECT_EQ(AppState.CurrentTool, kToolSelect);
    EXPECT_EQ(AppState.DrawPasses, dpAll);
}

TEST_F(EditViewMouse, OtherButtonsAndToolsWithoutGestureDoNothing) {
    AddEditView(kPlaneXY);
    SetVector(Real(4), Real(4), Real(4), AppState.CursorPosition);
    // The Select tool without a gesture installed.
    Play("move 150 150\npress middle\nrelease middle\npress left\nrelease left\nwait 20\n");
    EXPECT_TRUE(sink.commands.empty());
    EXPECT_NEAR(D(AppState.CursorPosition.x), 4, 1e-9);
}

TEST_F(EditViewMouse, MovingWithAButtonHeldSendsTheCoordinatesUpdate) {
    EditView* view = AddEditView(kPlaneXY);
    PressAt(150, 150, mbRight);
    PressAt(150, 150, mbRight);  // held, not moved
    const size_t still = root->commands.size();
    PressAt(160, 150, mbRight);  // moved
    ASSERT_EQ(root->commands.size(), still + 1);
    EXPECT_EQ(root->commands.back(), cmCoordinatesUpdate);
    EXPECT_EQ(root->infos.back(), view);
}

TEST_F(EditViewMouse, ShiftAndMovementPanTheViewAndThePointerStays) {
    EditView* view = AddEditView(kPlaneXY);
    Play("move 200 200\nhold shift\nmove 210 205\nmove 220 210\nfree shift\nwait 20\n");
    EXPECT_EQ(view->scrollX, -30);
    EXPECT_EQ(view->scrollY, -15);
    // The picture follows the mouse: the origin mark moved by the same amount.
    EXPECT_EQ(Pixel(230 + 5, 190 + 5), kOriginMarkColour);
    int16_t x = 0, y = 0;
    uint16_t buttons = 0;
    host::ReadMouse(x, y, buttons);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 200);
}

TEST_F(EditViewMouse, CtrlAloneDoesNotPanAndShiftWithCtrlZooms) {
    EditView* view = AddEditView(kPlaneXY);
    Play("move 200 200\nhold ctrl\nwait 10\nmove 210 205\nwait 10\nfree ctrl\nwait 20\n");
    EXPECT_EQ(view->scrollX, 0);
    EXPECT_EQ(D(ViewScale), 1.0);
    // The script waits around the movement, so that the event loop's key check does not take
    // the modifier's release in the same turn as the movement.
    // Down by 50 pixels: the scale grows by 50 hundredths of itself; then up by 20.
    Play(
        "move 200 200\nhold shift\nhold ctrl\nwait 10\nmove 200 250\nwait 10\nfree ctrl\nfree shift\nwait "
        "20\n");
    EXPECT_NEAR(D(ViewScale), 1.5, 1e-9);
    EXPECT_EQ(view->scrollX, 0);
    Play(
        "move 200 200\nhold shift\nhold ctrl\nwait 10\nmove 200 180\nwait 10\nfree ctrl\nfree shift\nwait "
        "20\n");
    EXPECT_NEAR(D(ViewScale), 1.5 * 0.8, 1e-9);
}

TEST_F(EditViewMouse, HomeInAWindowScrollsTheOriginBackToTheCentre) {
    auto interior = std::make_unique<EditView>(kPlaneXY, *model);
    EditView* view = interior.get();
    Window* window =
        Insert(*root, std::make_unique<Window>(100, 60, 300, 250, "Front", std::move(interior), nullptr));
    DrawView(window);
    view->ScrollTo(30, -20);
    EXPECT_EQ(view->scrollX, 30);
    SendCommand(cmScrollHome, view, nullptr, nullptr);
    EXPECT_EQ(view->scrollX, 0);
    EXPECT_EQ(view->scrollY, 0);
    EXPECT_EQ(ScreenToView(view->bounds.x1 + HalfWidth(view->bounds),
                           view->bounds.y1 + HalfHeight(view->bounds), *view)
                  .h,
              0);
}

}  // namespace
