// EditView: construction, the mapping between the screen and the model, and drawing.
#include "views/EditView.h"

#include <algorithm>
#include <cassert>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "render/Projection.h"
#include "render/Renderers.h"
#include "ui/Input.h"
#include "views/EditSettings.h"
#include "views/ViewSet.h"

// ---- construction ------------------------------------------------------------------------------

void BuildViewTransform(uint8_t plane, Transform& t) {
    // Front has no case of its own: its code, like an unknown one, falls to the default and gets
    // the identity.
    switch (plane) {
        case kPlaneZY:
            RotationAxis(t, Real(0), Real(1), Real(0), Pi() / 2);
            break;
        case kPlaneXZ:
            RotationX(t, -(Pi() / 2));
            break;
        default:
            SetIdentity(t);
            break;
    }
}

EditView::EditView(uint8_t plane, Model& model)
    : Scroller(kViewScrollLimits), plane(plane), ViewTransform{}, model(&model) {
    assert(plane <= kPlaneXY && "an edit view shows plane 0, 1 or 2");
    // With assertions compiled out, a plane above 2 is taken as Front, which keeps the index into
    // FlatViews within the three planes.
    if (this->plane > kPlaneXY) this->plane = kPlaneXY;
    BuildViewTransform(this->plane, ViewTransform);
    FlatViews[this->plane] = this;
}

EditView::~EditView() {
    // A later view of the same plane takes over the slot, and destroying the older one must then
    // leave the newer one registered.
    if (FlatViews[plane] == this) FlatViews[plane] = nullptr;
}

// ---- mapping -----------------------------------------------------------------------------------

int16_t ClampToScreenRange(int64_t v) {
    // The clamp works on 64 bits and the cast follows it, so a far point stops at the limit
    // instead of wrapping to the opposite side.
    return static_cast<int16_t>(std::clamp<int64_t>(v, -kScreenPointLimit, kScreenPointLimit));
}

int32_t EditView::OriginX() const {
    // With x1 = 100, a half width of 150 and scrollX = 20 the origin is at 230; a larger scrollX
    // moves the picture left.
    return int32_t{bounds.x1} + HalfWidth(bounds) - scrollX;
}

int32_t EditView::OriginY() const {
    return int32_t{bounds.y1} + HalfHeight(bounds) - scrollY;
}

ViewPoint ScreenToView(int x, int y, const EditView& view) {
    return ViewPoint{x - view.OriginX(), y - view.OriginY()};
}

ScreenPosition ViewToScreen(const ViewPoint& p, const EditView& view) {
    return ScreenPosition{p.h + view.OriginX(), p.v + view.OriginY()};
}

Vector3 ViewPointToModel(const EditView& view, int32_t pu, int32_t pv, const Vector3& source) {
    // The axis that the view cannot show keeps its value from source. PlaceCursor passes the
    // present cursor position, so a click changes two coordinates and leaves the third.
    return UnprojectFromView(view.plane, Real(pu), Real(pv), source);
}

ScreenPosition ModelToScreen(const Vector3& p, const EditView& view) {
    return ViewToScreen(ProjectToView(view.plane, p), view);
}

ScreenBox SelectionBoxOnScreen(const EditView& view) {
    const ScreenPosition a = ModelToScreen(view.model->SelectionMin, view);
    const ScreenPosition b = ModelToScreen(view.model->SelectionMax, view);
    return ScreenBox{a.x, a.y, b.x, b.y};
}

namespace {

// At this scale and below the grid dots would crowd the view; snapping still works.
const Real48 kLeastGridScale = Real48(0.4);

int16_t GridStep(const Real48& spacing) {
    // The grid code divides by this step, so zero must not get through: spacing 10 at scale 2
    // gives 20, while 10 at scale 0.04 rounds to 0 and is raised to 1.
    const int32_t step = RoundReal(Real(spacing) * Real(ViewScale));
    return static_cast<int16_t>(std::clamp<int32_t>(step, 1, kScreenPointLimit));
}

}  // namespace

GridSteps CurrentGridSteps() {
    return GridSteps{GridStep(EditSettings().GridSpacingX), GridStep(EditSettings().GridSpacingY)};
}

void SetSnapGridFor(const EditView& view) {
    const GridSteps steps = CurrentGridSteps();
    // The remainders keep the sign of the dividend, as the grid dots' first column does.
    SnapGrid.stepX = steps.x;
    SnapGrid.stepY = steps.y;
    // For a half width of 150, step 20 and x1 = 100, scrollX = 0 gives 150 % 20 = 10 and a grid
    // origin of 110; the model origin at 250 lies seven steps further. With scrollX = 200 the
    // remainder is -10 and the grid origin 90, two steps from the model origin at 50.
    SnapGrid.originX = ClampToScreenRange((HalfWidth(view.bounds) - view.scrollX) % steps.x + view.bounds.x1);
    SnapGrid.originY =
        ClampToScreenRange((HalfHeight(view.bounds) - view.scrollY) % steps.y + view.bounds.y1);
}

// ---- drawing -----------------------------------------------------------------------------------

void EditView::DrawBackground(int32_t ox, int32_t oy) {
    FillColour = kViewBackgroundColour;
    Driver.FillRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    if (EditSettings().GridOn && Real(ViewScale) > Real(kLeastGridScale)) {
        const GridSteps steps = CurrentGridSteps();
        // This has to stay the same formula as in SetSnapGridFor, or snapped positions would fall
        // beside the dots.
        const int32_t x0 = (HalfWidth(bounds) - scrollX) % steps.x + bounds.x1;
        const int32_t y0 = (HalfHeight(bounds) - scrollY) % steps.y + bounds.y1;
        DrawColour = kGridDotColour;
        DrawDotGrid(ClampToScreenRange(x0), ClampToScreenRange(y0), steps.x, steps.y,
                    Width(bounds) / steps.x + 1, Height(bounds) / steps.y + 1);
    }
    const int16_t x = ClampToScreenRange(ox), y = ClampToScreenRange(oy);
    DrawColour = kOriginMarkColour;
    Driver.DrawLine(int16_t(x - 5), int16_t(y - 5), int16_t(x + 5), int16_t(y + 5));
    Driver.DrawLine(int16_t(x - 5), int16_t(y + 5), int16_t(x + 5), int16_t(y - 5));
}

void EditView::DrawSelectionBox(int32_t ox, int32_t oy) {
    const ViewPoint a = ProjectToView(plane, model->SelectionMin);
    const ViewPoint b = ProjectToView(plane, model->SelectionMax);
    // The sum is formed in 64 bits, so a far corner plus the origin cannot overflow before it is
    // clamped.
    const int16_t x1 = ClampToScreenRange(int64_t{a.h} + ox), y1 = ClampToScreenRange(int64_t{a.v} + oy);
    const int16_t x2 = ClampToScreenRange(int64_t{b.h} + ox), y2 = ClampToScreenRange(int64_t{b.v} + oy);
    DrawColour = kXorLayerColour;
    // In any other SelectMode no box appears, even with dpSelectionBox set.
    if (EditSettings().SelectMode == kSelectMoveResize) {
        DrawSelectionHandles(x1, y1, x2, y2);
    } else if (EditSettings().SelectMode == kSelectRotate) {
        DrawRotatedOutline(x1, y1, x2, y2, x1, y1, 0.0);
    }
}

void EditView::DrawCursor(int32_t ox, int32_t oy) {
    // Drawing twice at the same place removes the cursor again, which PlaceCursor relies on: it
    // redraws with dpCursor alone before and after changing CursorPosition. The position must
    // therefore not change between drawing and removal unless the background is repainted.
    const ViewPoint c = ProjectToView(plane, EditSettings().CursorPosition);
    const int16_t cx = ClampToScreenRange(int64_t{c.h} + ox), cy = ClampToScreenRange(int64_t{c.v} + oy);
    DrawColour = kXorLayerColour;
    // The two bars cross over four pixels, which the XOR leaves in the background colour.
    Driver.DrawHLine(int16_t(cx - 7), int16_t(cx + 7), cy);
    Driver.DrawHLine(int16_t(cx - 7), int16_t(cx + 7), int16_t(cy + 1));
    Driver.DrawVLine(int16_t(cx + 1), int16_t(cy - 7), int16_t(cy + 7));
    Driver.DrawVLine(cx, int16_t(cy - 7), int16_t(cy + 7));
}

void EditView::Draw() {
    const uint8_t passes = EditSettings().DrawPasses;
    const int32_t ox = OriginX(), oy = OriginY();
    const uint8_t savedMode = WriteMode;
    WriteMode = wmReplace;
    if (passes & dpClear) DrawBackground(ox, oy);
    if (model->VertexCount > 0 && (passes & (dpJoins | dpNodes)) != 0) {
        // The second and later rectangles of one drawing reuse the first one's projection.
        if ((state & sfRedrawRepeat) == 0) {
            // The screen points are kept in the model and shared with the other views, so they
            // have to be computed anew for this plane before the joins or markers use them.
            ProjectFlat(plane, ClampToScreenRange(ox), ClampToScreenRange(oy), Real(ViewScale), *model);
        }
        if (passes & dpJoins) {
            DrawColour = kJoinColour;
            DrawJoins(*model);
        }
        if (passes & dpNodes) DrawMarkers(EditSettings().ShowAllNodes, *model);
    }
    // The XOR layers come last, because the background, joins and markers replace pixels and would
    // overwrite them.
    WriteMode = wmXor;
    if ((passes & dpSelectionBox) && model->SelectedCount > 0) DrawSelectionBox(ox, oy);
    if (passes & dpCursor) DrawCursor(ox, oy);
    WriteMode = savedMode;
}
