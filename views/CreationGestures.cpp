#include "views/CreationGestures.h"

#include "ui/Input.h"
#include "views/EditSettings.h"
#include "views/LineGesture.h"
#include "views/RectangleGesture.h"
#include "views/RingGesture.h"

Real CursorDepth(const EditView& view) {
    const Vector3& c = EditSettings().CursorPosition;
    switch (view.plane) {
        case kPlaneZY:
            return -Real(c.x);
        case kPlaneXZ:
            return -Real(c.y);
        default:
            return Real(c.z);
    }
}

Vector3 GesturePoint(const EditView& view, int x, int y) {
    const ViewPoint p = ScreenToView(x, y, view);
    const Real scale = Real(ViewScale);
    Vector3 v;
    SetVector(Real(p.h) / scale, Real(p.v) / scale, CursorDepth(view), v);
    return v;
}

namespace {

// False when the gesture was a click that builds nothing: a shape of one pixel (eight
// coincident vertices of a cube at the start zoom) is never what a click means. The text tool
// keeps its click, which places the text there.
bool RectangleRecord(EditView& view, uint16_t tool, ViewCommand& command) {
    const RectangleResult r = RubberRectangle(view, kGestureColour);
    if (!r.moved && tool != kToolText) return false;
    Vector3 p = GesturePoint(view, r.x1, r.y1);
    Vector3 q = GesturePoint(view, r.x2, r.y2);
    if (tool == kToolCube) {
        // As deep as the mean of width and height, centred on the cursor plane.
        const Real t = ((Real(p.x) - Real(q.x)) + (Real(p.y) - Real(q.y))) / 4;
        p.z = Real(p.z) - t;
        q.z = Real(q.z) + t;
    }
    command.AddPoint(p);
    command.AddPoint(q);
    return true;
}

uint16_t SegmentsOf(uint16_t tool) {
    switch (tool) {
        case kToolCone:
            return EditSettings().ConeSegments;
        case kToolCircle:
            return EditSettings().CircleSegments;
        case kToolCylinder:
            return EditSettings().CylinderSegments;
        case kToolSphere:
            return EditSettings().SphereSegments;
        default:
            return EditSettings().RotatedFormSegments;
    }
}

// False after a click, which builds no ring of three pixels.
bool RingRecord(EditView& view, uint16_t tool, ViewCommand& command) {
    const uint16_t segments = SegmentsOf(tool);
    const RingResult r = RubberRing(view, segments, kGestureColour);
    if (!r.moved) return false;
    const Real scale = Real(ViewScale);
    const Real rx = Real(r.rx) / scale, ry = Real(r.ry) / scale;
    const Real w = CursorDepth(view);
    Vector3 p = GesturePoint(view, r.centreX, r.centreY);
    Vector3 q;
    SetVector(rx, ry, w, q);
    if (tool == kToolCone || tool == kToolCylinder) {
        // The height is rx + ry, centred on the cursor plane; for the cone p is the base.
        const Real t = (rx + ry) / 2;
        p.z = w - t;
        q.z = w + t;
    } else if (tool == kToolSphere) {
        q.z = (rx + ry) / 2;
    }
    Vector3 angle;
    SetVector(Real(r.startAngle), Real(0), Real(0), angle);
    command.AddPoint(p);
    command.AddPoint(q);
    command.AddPoint(angle);
    command.number = segments;
    return true;
}

void LineRecord(EditView& view, ViewCommand& command) {
    const LineResult r = RubberLine(view, kGestureColour);
    for (int i = 0; i < r.count; ++i) command.AddPoint(GesturePoint(view, r.x[i], r.y[i]));
    command.number = uint16_t(command.pointCount | (r.closed ? kLineClosedFlag : 0));
}

}  // namespace

GestureOutcome CreationGesture(EditView& view, uint16_t tool, ViewCommand& command) {
    command.code = tool;
    command.pointCount = 0;
    command.number = 0;
    switch (tool) {
        case kToolSquare:
        case kToolCube:
        case kToolGrid:
        case kToolText:
            return RectangleRecord(view, tool, command) ? goCommand : goNothing;
        case kToolDot:
            command.AddPoint(GesturePoint(view, MouseState.x, MouseState.y));
            return goCommand;
        case kToolLine:
            LineRecord(view, command);
            return goCommand;
        case kToolCone:
        case kToolCircle:
        case kToolCylinder:
        case kToolSphere:
        case kToolRotate:
            return RingRecord(view, tool, command) ? goCommand : goNothing;
        default:
            return goNothing;
    }
}
