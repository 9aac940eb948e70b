// PerspectiveView: construction, drawing, and the mouse, keys and commands that turn the object.
#include "views/PerspectiveView.h"

#include <algorithm>
#include <cmath>

#include "gfx/DriverTable.h"
#include "model/Primitives.h"
#include "numbers/NumberText.h"
#include "render/Projection.h"
#include "render/Renderers.h"
#include "ui/Group.h"
#include "ui/Input.h"
#include "views/EditSettings.h"
#include "views/EditView.h"
#include "views/ViewSet.h"

namespace {

constexpr uint8_t kSmallModelAttribute = 6;
constexpr uint8_t kEditingAttribute = 5;
constexpr uint8_t kRotationTextColour = 15;
constexpr int16_t kRotationStepLimit = 64;
// Pixels kept free around a framed object.
constexpr int kFrameMargin = 12;

// The cursor's arms, before they are moved to the cursor.
constexpr int kCursorArms[6][3] = {
    {-kCursorArm, 0, 0}, {kCursorArm, 0, 0},  {0, -kCursorArm, 0},
    {0, kCursorArm, 0},  {0, 0, -kCursorArm}, {0, 0, kCursorArm},
};

}  // namespace

// ---- construction ------------------------------------------------------------------------------

PerspectiveView::PerspectiveView(Model& model) : Scroller(kViewScrollLimits), model(&model) {
    // MakeBox works through the current transform, so the identity is put in place while the two
    // helper models are built, and the caller's transform comes back afterwards.
    const Transform* savedTransform = CurrentTransform;
    CurrentTransform = &IdentityTransform;
    CurrentAttribute = kSmallModelAttribute;

    // A unit box: its corners tell which of them takes the selection's maximum on each axis.
    MakeBox(SelectionBoxModel, Real(0), Real(0), Real(0), Real(1), Real(1), Real(1), pfOutline | pfClosed);
    // Each corner gets a bit per axis, 1 for x, 2 for y and 4 for z, set where the unit box has 1.
    // Corner (1, 0, 1) becomes 5, so DrawSelectionBox takes its x and z from the selection's
    // maximum and its y from the minimum. Recording this frees the drawing from the order in which
    // MakeBox adds the vertices.
    for (uint16_t i = 0; i < SelectionBoxModel.VertexCount && i < 8; ++i) {
        const Vector3& p = SelectionBoxModel.Vertices[i].Position;
        boxCorners_[i] = uint8_t((Real(p.x) > Real(0.5) ? 1 : 0) | (Real(p.y) > Real(0.5) ? 2 : 0) |
                                 (Real(p.z) > Real(0.5) ? 4 : 0));
    }
    for (const auto& arm : kCursorArms) {
        Vector3 p;
        SetVector(Real(arm[0]), Real(arm[1]), Real(arm[2]), p);
        CursorModel.AddVertex(p);
    }
    // The arms stand in kCursorArms as neighbouring pairs, negative end first, so each join spans
    // one axis; a reordered table needs other joins.
    CursorModel.AddJoin(0, 1);
    CursorModel.AddJoin(2, 3);
    CursorModel.AddJoin(4, 5);

    CurrentTransform = savedTransform;
    // Unlike the transform, the attribute does not return to its earlier value: it is
    // kEditingAttribute once a perspective view has been built.
    CurrentAttribute = kEditingAttribute;
    // This comes after the helper models are built, since it also copies the matrix into them. It
    // resets the ViewMatrix of the model that was passed in, too.
    ResetRotation();
    ThePerspectiveView = this;
}

PerspectiveView::~PerspectiveView() {
    // A perspective view built later has replaced this one in ThePerspectiveView and must stay
    // registered.
    if (ThePerspectiveView == this) ThePerspectiveView = nullptr;
}

// ---- rotation ----------------------------------------------------------------------------------

void PerspectiveView::CopyViewMatrix() {
    // The box and the cursor are separate models with matrices of their own; without this copy
    // after a change they would not turn and move with the object.
    SelectionBoxModel.ViewMatrix = model->ViewMatrix;
    CursorModel.ViewMatrix = model->ViewMatrix;
}

void PerspectiveView::RebuildRotation() {
    // The translation is set aside while BuildRotation fills the matrix, so turning the object
    // does not undo a move, a zoom or a framing. The rotation is built from the summed angles each
    // time, so rounding errors do not pile up in the matrix over many small turns.
    const Vector3 translation = model->ViewMatrix.t;
    BuildRotation(model->ViewMatrix, Real(RotationAngles.x), Real(RotationAngles.y), Real(RotationAngles.z));
    model->ViewMatrix.t = translation;
    CopyViewMatrix();
}

void PerspectiveView::AddRotation(const Vector3& angles) {
    AddVector(Real(angles.x), Real(angles.y), Real(angles.z), RotationAngles);
    RebuildRotation();
}

Real48 PerspectiveView::EyeDistance() {
    // An eye at the model origin sits inside every object drawn at the start zoom and shows
    // nothing; at this depth a point of the plane z = 0 lands where the Front view draws it.
    const long double scale = std::fabs(static_cast<long double>(Real48(ViewScale).ToDouble()));
    // A scale of 0 would divide by zero, so the focal factor itself serves as the distance then.
    return Real48::FromExtended(scale > 0 ? kFocalFactor / scale : kFocalFactor);
}

void PerspectiveView::ResetRotation() {
    // The identity also clears the sideways translation, so the object returns to the centre;
    // PerspectivePan keeps its value and counts again at the next FrameObject.
    SetIdentity(model->ViewMatrix);
    model->ViewMatrix.t.z = EyeDistance();
    CopyViewMatrix();
    SetVector(Real(0), Real(0), Real(0), RotationAngles);
}

void PerspectiveView::FrameObject() {
    Transform& m = model->ViewMatrix;
    // Without vertices there are no extents to measure, so only the translation is set, from the
    // pan and the start distance; the rotation stays as it is.
    if (model->VertexCount == 0) {
        m.t.x = Real48::FromExtended(PerspectivePan.x);
        m.t.y = Real48::FromExtended(PerspectivePan.y);
        m.t.z = EyeDistance();
        CopyViewMatrix();
        return;
    }
    long double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // The limits start inverted, so the first vertex replaces both of them on every axis.
        lo[k] = HUGE_VALL;
        hi[k] = -HUGE_VALL;
    }
    for (uint16_t i = 0; i < model->VertexCount; ++i) {
        const Vector3& p = model->Vertices[i].Position;
        const long double c[3] = {p.x.ToDouble(), p.y.ToDouble(), p.z.ToDouble()};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    long double centre[3], radius = 0;
    for (int k = 0; k < 3; ++k) {
        centre[k] = (lo[k] + hi[k]) / 2;
        // This sums the squared half extents, and the root below makes it half the diagonal of the
        // box: extents 60, 80 and 0 give (3600 + 6400) / 4 = 2500 and a radius of 50.
        radius += (hi[k] - lo[k]) * (hi[k] - lo[k]) / 4;
    }
    // A single point, or vertices that all coincide, would give radius 0 and put the eye on the
    // object; 1 is the least radius used.
    radius = std::max(std::sqrt(radius), 1.0L);
    // The sphere seen from distance d fills focal * r / sqrt(d^2 - r^2) pixels; asking for
    // focal * r / (d - r), which is larger, keeps it inside the smaller half of the view.
    const int half = std::max(std::min(HalfWidth(bounds), HalfHeight(bounds)) - kFrameMargin, 8);
    // Solving focal * r / (d - r) = half for d gives this sum. With radius 50 and half 88, d - r
    // is focal * 50 / 88, and the bound comes out at exactly 88 pixels.
    const long double distance = radius + kFocalFactor * radius / half;
    // The view coordinates of p are (column k . p + t_k): the centre goes to (pan, pan, distance).
    auto column = [&](int k) {
        // The matrix holds three elements per row, so column 1 consists of elements 1, 4 and 7.
        // The sum is the box's centre after rotation, before any translation.
        return m.m[k].ToDouble() * centre[0] + m.m[k + 3].ToDouble() * centre[1] +
               m.m[k + 6].ToDouble() * centre[2];
    };
    // Subtracting the rotated centre makes the result independent of the former translation, so
    // framing twice gives the same picture. The rotation part is not touched.
    m.t.x = Real48::FromExtended(PerspectivePan.x - column(0));
    m.t.y = Real48::FromExtended(PerspectivePan.y - column(1));
    m.t.z = Real48::FromExtended(distance - column(2));
    CopyViewMatrix();
}

std::string PerspectiveView::RotationText() const {
    return "Rotation:" + RealToText(RotationAngles.x, 1, 1) + "," + RealToText(RotationAngles.y, 1, 1) + "," +
           RealToText(RotationAngles.z, 1, 1);
}

// ---- drawing -----------------------------------------------------------------------------------

void PerspectiveView::DrawSelectionBox(int16_t cx, int16_t cy) {
    const Vector3& lo = model->SelectionMin;
    const Vector3& hi = model->SelectionMax;
    for (uint16_t i = 0; i < SelectionBoxModel.VertexCount && i < 8; ++i) {
        Vector3& p = SelectionBoxModel.Vertices[i].Position;
        // The vertex positions are overwritten at each drawing, so the corner code is the only
        // record of which end of the selection a vertex belongs to.
        const uint8_t corner = boxCorners_[i];
        // The margin pushes each side outwards, so a selection that is flat on an axis still gets
        // a box two margins deep there.
        p.x = (corner & 1) ? Real(hi.x) + kSelectionBoxMargin : Real(lo.x) - kSelectionBoxMargin;
        p.y = (corner & 2) ? Real(hi.y) + kSelectionBoxMargin : Real(lo.y) - kSelectionBoxMargin;
        p.z = (corner & 4) ? Real(hi.z) + kSelectionBoxMargin : Real(lo.z) - kSelectionBoxMargin;
    }
    SelectionBoxModel.ViewMatrix = model->ViewMatrix;
    ProjectPerspective(cx, cy, SelectionBoxModel);
    DrawColour = kXorLayerColour;
    DrawJoins(SelectionBoxModel);
}

void PerspectiveView::DrawCursor(int16_t cx, int16_t cy) {
    const Vector3& c = EditSettings().CursorPosition;
    for (uint16_t i = 0; i < CursorModel.VertexCount && i < 6; ++i) {
        Vector3& p = CursorModel.Vertices[i].Position;
        // Each arm end is its table entry plus the cursor position: with the cursor at x = 10 the
        // first arm runs from 10 - kCursorArm to 10 + kCursorArm.
        p.x = Real(kCursorArms[i][0]) + Real(c.x);
        p.y = Real(kCursorArms[i][1]) + Real(c.y);
        p.z = Real(kCursorArms[i][2]) + Real(c.z);
    }
    CursorModel.ViewMatrix = model->ViewMatrix;
    ProjectPerspective(cx, cy, CursorModel);
    for (uint16_t i = 0; i < CursorModel.VertexCount && i < 6; ++i) {
        // The positions can go back to the bare arms before the joins are drawn, because DrawJoins
        // uses the screen points stored by the projection.
        SetVector(Real(kCursorArms[i][0]), Real(kCursorArms[i][1]), Real(kCursorArms[i][2]),
                  CursorModel.Vertices[i].Position);
    }
    DrawColour = kXorLayerColour;
    DrawJoins(CursorModel);
}

void PerspectiveView::Draw() {
    const uint8_t passes = EditSettings().DrawPasses;
    // The projection centre is the middle of the view whatever scrollX and scrollY are; scrolling
    // reaches the perspective through PerspectivePan, set in ScrollTo.
    const int16_t cx = ClampToScreenRange(int32_t{bounds.x1} + HalfWidth(bounds));
    const int16_t cy = ClampToScreenRange(int32_t{bounds.y1} + HalfHeight(bounds));
    const bool drawModel = (passes & dpModel) != 0 && model->VertexCount > 0;
    const uint8_t savedMode = WriteMode;
    WriteMode = wmReplace;
    // Projecting comes before clearing, so the old picture stays visible while the points are
    // computed. A repeated rectangle of the same redraw uses the points already there.
    if (drawModel && (state & sfRedrawRepeat) == 0) {
        // The whole model: the flat views share the screen points and may have projected since.
        const uint16_t first = model->FirstNewVertex;
        model->FirstNewVertex = 0;
        ProjectPerspective(cx, cy, *model);
        model->FirstNewVertex = first;
        WaitRetrace();  // clearing and drawing start at the retrace
    }
    if (passes & dpClear) {
        FillColour = kViewBackgroundColour;
        Driver.FillRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    }
    if (drawModel) DrawInDisplayMode(EditSettings().RenderDepth, kJoinColour, *model);
    // With dpCursor alone the background and the model are left as they are, and a second drawing
    // takes the cursor's lines away again.
    WriteMode = wmXor;
    if ((passes & dpSelectionBox) && model->SelectedCount > 0) DrawSelectionBox(cx, cy);
    if (passes & dpCursor) DrawCursor(cx, cy);
    // The text is drawn in every pass, so it needs replace mode: in XOR mode a cursor-only redraw
    // would erase it.
    WriteMode = wmReplace;
    DrawColour = kRotationTextColour;
    Driver.DrawText(int16_t(bounds.x1 + 2), int16_t(bounds.y1 + 2), RotationText());
    WriteMode = savedMode;
}

// ---- events ------------------------------------------------------------------------------------

void PerspectiveView::ScrollTo(int x, int y) {
    // The pan is set before the base class scrolls, so a redraw during that call already finds the
    // new values.
    PerspectivePan.x = x;
    PerspectivePan.y = y;
    Scroller::ScrollTo(x, y);
}

void PerspectiveView::TrackMouse() {
    Rect clip = bounds;
    IntersectInto(ClipRect, clip);
    IntersectInto(ScreenRect, clip);
    const View* area = Owner() != nullptr && Owner()->Owner() != nullptr ? Owner()->Owner() : Owner();
    if (area != nullptr) IntersectInto(area->bounds, clip);
    ClipRect = clip;
    HidePointer();
    // The pointer is put back here after every movement, which makes dx and dy the movement since
    // the last poll. A move 5 pixels to the right adds 5 to t.x once; without the return it would
    // be added again at each poll.
    const int16_t x0 = MouseState.x, y0 = MouseState.y;
    while (MouseState.buttons != 0) {
        MousePoll();
        const int dx = MouseState.x - x0, dy = MouseState.y - y0;
        Transform& m = model->ViewMatrix;
        // The buttons are read anew at each poll, so pressing the second one in the middle of a
        // drag switches from moving to turning. The poll that sees the release reaches the default
        // and leaves the matrix unchanged.
        switch (MouseState.buttons) {
            case mbLeft:  // the object follows the mouse
                m.t.x = Real(m.t.x) + dx;
                m.t.y = Real(m.t.y) + dy;
                break;
            case mbRight:  // moving the mouse up pushes the object away
                // Upward movement has a negative dy, so 10 pixels up add 10 to the depth.
                m.t.z = Real(m.t.z) - dy;
                break;
            case mbLeft | mbRight:
                // Both positions are halved as integers before they are subtracted: from y0 = 100
                // up to 80 gives 50 - 40 = 10 and adds 0.1 to the x angle.
                RotationAngles.x = Real(RotationAngles.x) + Real(y0 / 2 - MouseState.y / 2) / 100;
                RotationAngles.y = Real(RotationAngles.y) + Real(x0 / 2 - MouseState.x / 2) / 100;
                RebuildRotation();
                break;
            default:
                break;
        }
        CopyViewMatrix();
        // A poll without movement neither redraws nor moves the pointer, so holding a button still
        // does not make the view flicker.
        if (dx != 0 || dy != 0) {
            DrawView(this);
            SetPointerPos(x0, y0);
        }
    }
    ShowPointer();
    ClipRect = ScreenRect;
}

bool PerspectiveView::HandleKey() {
    const Real step = Real(EditSettings().RotationStep);
    Vector3 turn;
    // True means that the key is used up and HandleEvent redraws the view; the cases that only
    // fill turn leave the switch and share AddRotation below. Case matters: 's' and 'S' do
    // different things, and the turning letters work in lower case only.
    switch (KeyChar) {
        case kcTab:
            ResetRotation();
            return true;
        case 'w':
        case 'W':
            FrameObject();
            return true;
        case 'a':
            SetVector(step, Real(0), Real(0), turn);
            break;
        case 'z':
            SetVector(-step, Real(0), Real(0), turn);
            break;
        case ',':
            SetVector(Real(0), step, Real(0), turn);
            break;
        case '.':
            SetVector(Real(0), -step, Real(0), turn);
            break;
        case 'x':
            SetVector(Real(0), Real(0), step, turn);
            break;
        case 'c':
            SetVector(Real(0), Real(0), -step, turn);
            break;
        case 's':
            EditSettings().RotationStep =
                int16_t(std::min<int>(EditSettings().RotationStep + 1, kRotationStepLimit));
            return true;
        case 'S':
            // The step may pass through 0, where the turning keys have no effect, to negative
            // values, where each key turns the opposite way: at -3, 'a' does what 'z' does at 3.
            EditSettings().RotationStep =
                int16_t(std::max<int>(EditSettings().RotationStep - 1, -kRotationStepLimit));
            return true;
        case '1':
            EditSettings().RenderDepth = dmDots;
            return true;
        case '2':
            EditSettings().RenderDepth = dmLines;
            return true;
        case '3':
            EditSettings().RenderDepth = dmHiddenLines;
            return true;
        case '4':
            EditSettings().RenderDepth = dmFlatShaded;
            return true;
        case '5':
            EditSettings().RenderDepth = dmSmoothShaded;
            return true;
        case '6':
            EditSettings().RenderDepth = dmByAttribute;
            return true;
        default:
            // An unknown key stays in the event, so that other views can still use it.
            return false;
    }
    AddRotation(turn);
    return true;
}

bool PerspectiveView::HandleCommand(const Event& event) {
    const uint16_t code = event.command;
    // These command codes are themselves the display mode values and are stored unchanged, so the
    // modes from dmDots to dmSmoothShaded must keep consecutive codes that no other command uses.
    if (code >= dmDots && code <= dmSmoothShaded) {
        EditSettings().RenderDepth = code;
        return true;
    }
    switch (code) {
        case cmResetRotation:
            ResetRotation();
            return true;
        case cmFrameObject:
            FrameObject();
            return true;
        case cmAddRotation:
            // The angles are fetched from the sender, not carried in the event. If info is null or
            // is no RotationSender the cast gives null, and the command stays unhandled.
            if (const auto* sender = dynamic_cast<const RotationSender*>(event.info)) {
                AddRotation(sender->RotationToAdd());
                return true;
            }
            return false;
        case cmRedrawPerspective:
            // Nothing needs doing here, since returning true already makes HandleEvent redraw the
            // view.
            return true;
        default:
            return false;
    }
}

void PerspectiveView::HandleEvent(Event& event) {
    // The base class sees the event first; if it clears event.what, no branch below matches.
    Scroller::HandleEvent(event);
    bool handled = false;
    if ((event.what & evMouseDown) != 0) {
        // TrackMouse runs until the buttons are released and redraws as it goes, so handled stays
        // false and no further drawing follows.
        TrackMouse();
        event.what = 0;
    } else if ((event.what & evKeyDown) != 0) {
        handled = HandleKey();
    } else if (event.what == evCommand) {
        handled = HandleCommand(event);
    }
    if (handled) {
        // The event is cleared before the redraw, so nobody handles it a second time.
        event.what = 0;
        DrawView(this);
    }
}
