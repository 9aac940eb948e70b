// The Select tool's gestures. Sections: hit tests and edges, transforms, the drags, the gesture.
#include "views/SelectGesture.h"

#include <algorithm>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "host/Keyboard.h"
#include "render/Renderers.h"
#include "ui/Input.h"
#include "views/CreationGestures.h"
#include "views/EditSettings.h"
#include "views/RectangleGesture.h"
#include "views/ViewSet.h"

// ---- hit tests and edges -----------------------------------------------------------------------

namespace {

constexpr int kHandleSide = 6;  // a handle square spans (x, y)-(x + 6, y + 6)
// Pixels added on every side of the selection box; a press in this margin still counts as inside
// it, for moving and for rotating.
constexpr int kBoxGrowth = 8;

// Both limits are included, so a handle accepts 7 by 7 pixels.
bool InSquare(int left, int top, int x, int y) {
    return x >= left && x <= left + kHandleSide && y >= top && y <= top + kHandleSide;
}

}  // namespace

bool InGrownBox(const ScreenBox& b, int x, int y) {
    return x >= b.x1 - kBoxGrowth && x <= b.x2 + kBoxGrowth && y >= b.y1 - kBoxGrowth &&
           y <= b.y2 + kBoxGrowth;
}

// Returns the edges a press takes hold of, ebMove inside the grown box, or 0 for a miss. The
// squares have to be tested before the grown box because they overlap it: the right-hand ones
// start at x2 + 5 while the box reaches to x2 + 8, and that strip would otherwise move the
// selection instead of resizing it.
uint8_t HandleAt(const ScreenBox& b, int x, int y) {
    // The middles are halved as unsigned 16-bit spans, as the handles are drawn.
    const int hw = static_cast<uint16_t>(b.x2 - b.x1) / 2 - 3;
    // Half the span less half a handle: a box 100 pixels high gives 47, so the square covers 47 to
    // 53 and is centred on 50.
    const int hh = static_cast<uint16_t>(b.y2 - b.y1) / 2 - 3;
    const struct {
        int x, y;
        uint8_t edges;
    } squares[] = {
        {b.x2 + 5, b.y2 + 5, ebRight | ebBottom},
        {b.x1 - 11, b.y2 + 5, ebBottom | ebLeft},
        {b.x1 - 11, b.y1 - 11, ebLeft | ebTop},
        {b.x2 + 5, b.y1 - 11, ebTop | ebRight},
        {b.x1 + hw, b.y2 + 5, ebBottom},
        {b.x2 + 5, b.y1 + hh, ebRight},
        {b.x1 + hw, b.y1 - 11, ebTop},
        {b.x1 - 11, b.y1 + hh, ebLeft},
    };
    for (const auto& s : squares) {
        if (InSquare(s.x, s.y, x, y)) return s.edges;
    }
    return InGrownBox(b, x, y) ? ebMove : 0;
}

// A corner handle carries two edge bits, so both axes change. With symmetric the opposite edge
// mirrors the movement and the centre stays: pulling the right edge of 10..30 by 5 gives 5..35.
// Nothing stops an edge at its opposite, so a box can come out with x1 above x2.
void MoveEdges(ScreenBox& box, uint8_t edges, int dx, int dy, bool symmetric) {
    if (edges & ebLeft) {
        box.x1 += dx;
        if (symmetric) box.x2 -= dx;
    }
    if (edges & ebTop) {
        box.y1 += dy;
        if (symmetric) box.y2 -= dy;
    }
    if (edges & ebRight) {
        box.x2 += dx;
        if (symmetric) box.x1 -= dx;
    }
    if (edges & ebBottom) {
        box.y2 += dy;
        if (symmetric) box.y1 -= dy;
    }
}

// ---- transforms --------------------------------------------------------------------------------

Transform MoveResizeTransform(const EditView& view, const ScreenBox& newBox, uint8_t edges) {
    const Model& model = *view.model;
    const ViewPoint a = ScreenToView(newBox.x1, newBox.y1, view);
    const ViewPoint b = ScreenToView(newBox.x2, newBox.y2, view);
    // The screen yields only two of the three coordinates, so the old corner is passed along with
    // them.
    const Vector3 newMin = ViewPointToModel(view, a.h, a.v, model.SelectionMin);
    const Vector3 newMax = ViewPointToModel(view, b.h, b.v, model.SelectionMax);
    Transform t;
    // A move uses the minimum corner alone, so rounding in the screen conversion cannot also scale
    // the selection: a minimum x going from 10 to 14 shifts everything by 4. A resize needs both
    // pairs of corners.
    if (edges == ebMove) {
        SetTranslation(t, Real(newMin.x) - Real(model.SelectionMin.x),
                       Real(newMin.y) - Real(model.SelectionMin.y),
                       Real(newMin.z) - Real(model.SelectionMin.z));
    } else {
        BoxMap(t, model.SelectionMin, model.SelectionMax, newMin, newMax);
    }
    return t;
}

// The angle goes to a single axis, chosen by the view's plane, and turns about the cursor
// position. The default case negates it, so its sign must not be unified with the other two.
Transform RotationTransform(const EditView& view, Real angle) {
    Transform t;
    const Vector3& centre = EditSettings().CursorPosition;
    switch (view.plane) {
        case kPlaneZY:
            RotateAbout(t, angle, Real(0), Real(0), centre);
            break;
        case kPlaneXZ:
            RotateAbout(t, Real(0), angle, Real(0), centre);
            break;
        default:
            RotateAbout(t, Real(0), Real(0), -angle, centre);
            break;
    }
    return t;
}

// Computes I + (t - I) / copies, one copy's share of the whole change: with 3 copies a shift of 30
// becomes 10 and a scale of 1.6 becomes 1.2. A count below 1 is taken as 1, which avoids a
// division by zero. The blend is linear, so RotateDrag divides its angle instead of using this.
Transform SpreadOverCopies(const Transform& t, int copies) {
    Transform spread = t;
    SubTransform(IdentityTransform, spread);
    DivTransform(Real(std::max(copies, 1)), spread);
    AddTransform(IdentityTransform, spread);
    return spread;
}

// ---- the drags ---------------------------------------------------------------------------------

namespace {

constexpr uint16_t kBothButtons = mbLeft | mbRight;

// Asked after a drag loop has ended. Pressing the right button while the left is held ends the
// loop, and the buttons left in MouseState then tell this from a plain release.
bool BothButtonsDown() {
    return (MouseState.buttons & kBothButtons) == kBothButtons;
}

bool CtrlOrAltHeld() {
    return (KeyboardFlags() & (host::ksCtrl | host::ksAlt)) != 0;
}

Rect ToRect(const ScreenBox& b) {
    return Rect{ClampToScreenRange(b.x1), ClampToScreenRange(b.y1), ClampToScreenRange(b.x2),
                ClampToScreenRange(b.y2)};
}

// The selection box is toggled off in all four views before a drag draws its own.
void RemoveSelectionBoxes() {
    const ClipScope clipScope(ScreenRect);
    // The redraw is narrowed to the XOR box pass, so drawing the boxes again takes them off.
    // Afterwards the passes are set to dpAll, not to an earlier value.
    EditSettings().DrawPasses = dpSelectionBox;
    RedrawAllViews();
    EditSettings().DrawPasses = dpAll;
}

// Called in pairs with equal arguments, the first call drawing and the second erasing; a changed
// box or copy count in between would leave lines behind.
void DrawZoomPreview(const Rect& start, const ScreenBox& work) {
    WriteMode = wmXor;
    DrawColour = kXorLayerColour;
    AnimateZoomOutline(start, ToRect(work), EditSettings().CopiesCount, true);
}

// The move/resize drag; false when the press hit no handle.
bool MoveResizeDrag(EditView& view, Transform& t) {
    // The handle is looked up with the raw pointer, but the drag below is measured in snapped
    // positions, so the box moves in grid steps.
    const ScreenBox box = SelectionBoxOnScreen(view);
    const uint8_t edges = HandleAt(box, MouseState.x, MouseState.y);
    if (edges == 0) return false;
    RemoveSelectionBoxes();
    const Rect start = ToRect(box);
    ScreenBox work = box;
    ContinuationRule rule(MouseState.snapX, MouseState.snapY);
    int16_t lastX = MouseState.snapX, lastY = MouseState.snapY;
    const uint8_t savedMode = WriteMode;
    HidePointer();
    while (rule.Continues()) {
        MousePoll();
        if (!rule.Continues()) break;  // this poll ended the drag: keep its position
        // Movement is added pass by pass, not measured from the press, so pressing Shift midway
        // mirrors only what follows.
        MoveEdges(work, edges, MouseState.snapX - lastX, MouseState.snapY - lastY,
                  (KeyboardFlags() & host::ksLeftShift) != 0);
        lastX = MouseState.snapX;
        lastY = MouseState.snapY;
        const ScreenBox drawn = work;
        DrawZoomPreview(start, drawn);
        WaitSnappedChange();
        DrawZoomPreview(start, drawn);
    }
    ShowPointer();
    WriteMode = savedMode;
    // The poll that ended the drag added nothing to work, so the result is the box last previewed.
    t = MoveResizeTransform(view, work, edges);
    if (BothButtonsDown()) t = SpreadOverCopies(t, EditSettings().CopiesCount);
    return true;
}

void DrawRotatePreview(const ScreenBox& b, const ScreenPosition& c, double angle) {
    WriteMode = wmXor;
    DrawColour = kXorLayerColour;
    const Rect r = ToRect(b);
    AnimateRotatedOutline(r.x1, r.y1, r.x2, r.y2, ClampToScreenRange(c.x), ClampToScreenRange(c.y), angle, 0,
                          EditSettings().CopiesCount, true);
}

// The rotate drag; false when the press lay outside the grown box.
bool RotateDrag(EditView& view, Transform& t) {
    // The pivot is the 3D cursor, as in RotationTransform, not the middle of the box; otherwise
    // preview and result would differ.
    const ScreenPosition centre = ModelToScreen(EditSettings().CursorPosition, view);
    const ScreenBox box = SelectionBoxOnScreen(view);
    if (!InGrownBox(box, MouseState.x, MouseState.y)) return false;
    RemoveSelectionBoxes();
    const int16_t pressX = MouseState.x;
    const uint8_t savedMode = WriteMode;
    HidePointer();
    // This loop does without ContinuationRule, so there is no sticky mode and releasing the button
    // ends the drag. It also waits on the raw position, which lets the angle change between grid
    // points.
    while (MouseState.buttons == mbLeft) {
        MousePoll();
        if (MouseState.buttons != mbLeft) break;
        const double angle = (MouseState.x - pressX) / 100.0;
        DrawRotatePreview(box, centre, angle);
        const int16_t x = MouseState.x, y = MouseState.y;
        const uint16_t buttons = MouseState.buttons;
        do {
            MousePoll();
        } while (MouseState.x == x && MouseState.y == y && MouseState.buttons == buttons);
        DrawRotatePreview(box, centre, angle);
    }
    ShowPointer();
    WriteMode = savedMode;
    // Taken from the final poll: 250 pixels to the right give 2.5 radians, and with both buttons
    // down and 5 copies each copy turns by 0.5.
    Real angle = Real(MouseState.x - pressX) / 100;
    if (BothButtonsDown()) angle = angle / Real(std::max<int>(EditSettings().CopiesCount, 1));
    t = RotationTransform(view, angle);
    return true;
}

struct JoinedVertices {
    int count = 0;
    ScreenPosition points[kMaxJoinedVertices + 1];
};

// The marker of a dragged vertex and its lines to the joined vertices, by XOR.
void DrawVertexMarker(int px, int py, const JoinedVertices& joined) {
    WriteMode = wmXor;
    const int16_t x = ClampToScreenRange(px), y = ClampToScreenRange(py);
    DrawColour = 15;
    Driver.DrawGlyph(int16_t(x - 3), int16_t(y - 2), kVertexMarker, 5);
    DrawColour = kGestureColour;
    for (int i = 0; i < joined.count; ++i) {
        Driver.DrawLine(x, y, ClampToScreenRange(joined.points[i].x), ClampToScreenRange(joined.points[i].y));
    }
}

GestureOutcome VertexDrag(EditView& view, uint16_t vertex, ViewCommand& command) {
    const Model& model = *view.model;
    JoinedVertices joined;
    // The count test still lets a pass start at kMaxJoinedVertices, which fills the last of the
    // array's kMaxJoinedVertices + 1 slots. Further joins get no preview line.
    for (uint16_t j = 0; j < model.JoinCount && joined.count <= kMaxJoinedVertices; ++j) {
        const Join& join = model.Joins[j];
        uint16_t other = 0;
        if (join.First == vertex) {
            other = join.Second;
        } else if (join.Second == vertex) {
            other = join.First;
        } else {
            continue;
        }
        // Checked before Vertices is indexed; a join to a vertex outside the array is left out of
        // the preview.
        if (other >= model.VertexCapacity) continue;
        joined.points[joined.count++] = ModelToScreen(model.Vertices[other].Position, view);
    }
    const Vector3 old = model.Vertices[vertex].Position;
    const ScreenPosition at = ModelToScreen(old, view);
    // On the grid the vertex jumps to the grid; otherwise it keeps where it was grabbed.
    const bool snapping = SnapGrid.stepX > 1 && SnapGrid.stepY > 1;
    // Off the grid, a vertex at x = 103 grabbed at 100 has offset 3, so a pointer at 120 puts it
    // at 123. Without the offset it would jump to the pointer at the press.
    const int offsetX = snapping ? 0 : at.x - MouseState.snapX;
    const int offsetY = snapping ? 0 : at.y - MouseState.snapY;

    const uint8_t savedMode = WriteMode;
    HidePointer();
    // The old place stays marked until the views are redrawn after the command.
    DrawVertexMarker(at.x, at.y, joined);
    // Runs until no button is down, so pressing the right button as well does not cancel this
    // drag.
    while (MouseState.buttons != 0) {
        MousePoll();
        if (MouseState.buttons == 0) break;
        const int px = MouseState.snapX + offsetX, py = MouseState.snapY + offsetY;
        DrawVertexMarker(px, py, joined);
        const int16_t sx = MouseState.snapX, sy = MouseState.snapY;
        do {
            MousePoll();
        } while (MouseState.snapX == sx && MouseState.snapY == sy && MouseState.buttons != 0);
        DrawVertexMarker(px, py, joined);
    }
    ShowPointer();
    WriteMode = savedMode;

    // Even a click without movement gets here and yields a move command, which on the grid can
    // shift the vertex to the snapped position.
    const ViewPoint p = ScreenToView(MouseState.snapX + offsetX, MouseState.snapY + offsetY, view);
    command.code = cmMoveVertex;
    command.number = vertex;
    command.pointCount = 0;
    command.AddPoint(ViewPointToModel(view, p.h, p.v, old));
    EditSettings().CurrentTool = cmMoveVertex;  // for this event only; the view restores the tool
    return goCommand;
}

}  // namespace

// ---- the gesture -------------------------------------------------------------------------------

GestureOutcome SelectGesture(EditView& view, uint16_t, ViewCommand& command) {
    Model& model = *view.model;
    const ViewPoint press = ScreenToView(MouseState.x, MouseState.y, view);
    const int32_t picked = model.PickVertex(view.plane, press.h, press.v, !EditSettings().ShowAllNodes);
    // A vertex under the pointer wins over handles and box selection, even with Ctrl or Alt held
    // or with nothing selected. A negative result means that none was found.
    if (picked >= 0) return VertexDrag(view, static_cast<uint16_t>(picked), command);

    bool hit = false;
    Transform t;
    // A drag that returns false has not touched t and falls through to the box selection below.
    if (!CtrlOrAltHeld() && model.SelectedCount > 0) {
        if (EditSettings().SelectMode == kSelectMoveResize) {
            hit = MoveResizeDrag(view, t);
        } else if (EditSettings().SelectMode == kSelectRotate) {
            hit = RotateDrag(view, t);
        }
    }
    // Ctrl and Alt choose a box selection at the press; once a drag has begun, keys pressed
    // before the release neither drop the move nor turn it into a selection.
    if (hit) {
        // The drag has already divided t according to these same buttons, so no poll may come
        // between; otherwise the command and its transform could disagree.
        command.code = BothButtonsDown() ? cmCopyByGesture : cmTransformSelection;
        command.transform = t;
        command.number = EditSettings().CopiesCount;
        command.pointCount = 0;
        return goCommand;
    }

    // The box selection.
    const RectangleResult r = RubberRectangle(view, kXorLayerColour);
    if (BothButtonsDown()) return goNothing;
    ViewCommand box;
    box.code = cmBoxSelect;
    box.number = 0;
    for (const ViewPoint corner : {ScreenToView(r.x1, r.y1, view), ScreenToView(r.x2, r.y2, view)}) {
        Vector3 p;
        // The two view coordinates go into x and y with z at 0, whatever the view's plane, so the
        // receiver must not read these points as model positions.
        SetVector(Real(corner.h), Real(corner.v), Real(0), p);
        box.AddPoint(p);
    }
    // Sent from here in a local command, leaving the caller's untouched; goIssued tells the caller
    // so, while goCommand hands over a filled one.
    IssueCommand(box, view);
    return goIssued;
}

void InstallViewGestures() {
    SetToolGesture(kToolSelect, SelectGesture);
    // Relies on the tool numbers from kToolSquare to kToolText being consecutive; a tool added
    // between them also gets CreationGesture.
    for (uint16_t tool = kToolSquare; tool <= kToolText; ++tool) SetToolGesture(tool, CreationGesture);
}
