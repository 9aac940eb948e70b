// The command executor's table: which model operation, generator, reader or writer each command
// code runs, with its arguments taken from the command's record and the editing settings.
//
// Sections: the creation tools, the Copy step, the table.
#include <algorithm>
#include <span>
#include <string_view>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "app/CommandExecutorTable.h"
#include "formats/FormatDispatch.h"
#include "host/Keyboard.h"
#include "model/Editing.h"
#include "model/Primitives.h"
#include "ui/Input.h"
#include "views/ViewSet.h"

namespace {

// The command codes of the table that have no name elsewhere.
constexpr uint16_t kRotateAroundX = 7253, kRotateAroundY = 7254, kRotateAroundZ = 7255;
constexpr uint16_t kAssignFlags = 7308, kApplyAttributeAndFlags = 7309;
// Sent by the "Ok" of the empty-text notice: the main window puts the focus on the text box.
constexpr uint16_t kFocusTextBox = 2004;
// The Line tool's count word: k points in the low byte, this bit when the line is closed.
constexpr uint16_t kLineClosed = 0x100;

// The grid kinds of the Grid tool's settings.
constexpr uint8_t kGridWave = 2;
constexpr uint8_t kGridHeightmap = 3;

// The temporary ring of the Rotate tool.
constexpr uint16_t kRingCapacity = 30;

// ---- the creation tools ----------------------------------------------------------------------

// The record's point i, or the origin where the gesture gave fewer points.
Vector3 PointOf(const ViewCommand& record, int i) {
    return i < record.pointCount ? record.points[i] : Vector3{};
}

// The ring tools' start angle: the x of a third point when the gesture gave one.
Real StartAngle(const ViewCommand& record) {
    return record.pointCount >= 3 ? Real(record.points[2].x) : Real(0);
}

void RunCreation(const CommandRequest& request, Model& model) {
    const ViewCommand& record = *request.record;
    const Vector3 p = PointOf(record, 0), q = PointOf(record, 1);
    const Real px = p.x, py = p.y, pz = p.z, qx = q.x, qy = q.y, qz = q.z;
    const uint16_t n = request.number;
    const Real angle = StartAngle(record);
    const uint16_t flags = AppState.CurrentFlags;
    switch (request.code) {
        case kToolSquare:
            MakeRectangle(model, px, py, qx, qy, pz, flags | pfDoubleSided | pfKeepOrder);
            break;
        case kToolCube:
            MakeBox(model, px, py, pz, qx, qy, qz, flags);
            break;
        case kToolDot:
            if (record.pointCount >= 1) model.AddVertex(p);
            break;
        case kToolLine: {
            const uint16_t k = std::min<uint16_t>(request.number & 0xFF, record.pointCount);
            MakePolyline(model, std::span<const Vector3>(record.points.data(), k),
                         (request.number & kLineClosed) != 0);
            break;
        }
        case kToolCone:
            MakeCone(model, px, py, qx, qy, pz, qz, n, angle, flags);
            break;
        case kToolCircle:
            MakeRing(model, px, py, qx, qy, pz, n, angle, smJoins | smPolygons,
                     flags | pfDoubleSided | pfKeepOrder);
            break;
        case kToolCylinder:
            MakeCylinder(model, px, py, qx, qy, qx, qy, pz, qz, n, angle, flags);
            break;
        case kToolSphere:
            MakeSphere(model, p, q, n, AppState.SphereLevels, angle, flags);
            break;
        case kToolRotate: {
            // The ring is built through the view's transform, so its points are model positions.
            Model ring(kRingCapacity, kRingCapacity, kRingCapacity);
            MakeRing(ring, px, py, qx, qy, pz, n, angle, smJoins | smPolygons, 0);
            if (ModelError == 0) RingCopies(model, ring, flags, AppState.ConnectCopies, AppState.CopiesAxis);
            break;
        }
        case kToolGrid:
            if (AppState.GridKind == kGridHeightmap) {
                MakeHeightmapGrid(model, px, py, qx, qy, pz, AppState.HeightmapPicture.get(),
                                  AppState.Checkered, flags | pfDoubleSided);
            } else {
                MakeGrid(model, px, py, qx, qy, pz, AppState.GridColumns, AppState.GridRows,
                         AppState.GridKind == kGridWave, AppState.Checkered, flags | pfDoubleSided);
            }
            break;
        case kToolText:
            if (AppState.Text3D.empty()) {
                ShowNotice(kEmptyTextNotice, kIdTextNotice, kFocusTextBox);
            } else {
                MakeText(model, px, py, pz, AppState.Text3D,
                         AppState.StrokeFontLoaded ? &AppState.StrokeFont : nullptr);
            }
            break;
        default:
            break;
    }
}

// ---- the box selection -----------------------------------------------------------------------

// A corner coordinate as the 16-bit pixel offset the selection operations take.
int16_t PixelOf(const Real48& v) {
    return static_cast<int16_t>(std::clamp<int32_t>(RoundReal(Real(v)), INT16_MIN, INT16_MAX));
}

void RunBoxSelection(const CommandRequest& request, Model& model) {
    const ViewCommand& record = *request.record;
    const Vector3 a = PointOf(record, 0), b = PointOf(record, 1);
    const int16_t ax = PixelOf(a.x), ay = PixelOf(a.y), bx = PixelOf(b.x), by = PixelOf(b.y);
    const int16_t x1 = std::min(ax, bx), x2 = std::max(ax, bx);
    const int16_t y1 = std::min(ay, by), y2 = std::max(ay, by);
    if (AppState.SelectKind == kSelectByShape) {
        SelectConnected(model, request.plane, x1, y1, x2, y2);
        return;
    }
    const uint8_t keys = KeyboardFlags();
    const int mode = (keys & host::ksCtrl) != 0 ? rsIntersect : (keys & host::ksAlt) != 0 ? rsAdd : rsReplace;
    RectSelect(model, request.plane, x1, y1, x2, y2, mode);
}

}  // namespace

// ---- the Copy step ---------------------------------------------------------------------------

void ComputeCopyOffset(const Model& model, uint16_t copies, Transform& offset) {
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        if ((polygon.Flags & pfAllSelected) == 0) continue;
        // A line has no face to step along; its third slot holds nothing.
        if (polygon.VertexCount < 3) continue;
        const uint16_t v0 = polygon.Vertices[0], v1 = polygon.Vertices[1], v2 = polygon.Vertices[2];
        if (v0 >= model.VertexCount || v1 >= model.VertexCount || v2 >= model.VertexCount) continue;
        Vector3 n;
        TriangleNormal(model.Vertices[v1].Position, model.Vertices[v0].Position, model.Vertices[v2].Position,
                       n);
        ScaleVector(Real(5) * Real(copies), n);
        SetTranslation(offset, Real(n.x), -Real(n.y), Real(n.z));
        return;
    }
    SetTranslation(offset, Real(5), Real(5), Real(5));
}

// ---- the table -------------------------------------------------------------------------------

void RunModelOperation(const CommandRequest& request, Model& model) {
    const ViewCommand& record = *request.record;
    const uint16_t code = request.code;
    if (code >= kToolSquare && code <= kToolText) {
        RunCreation(request, model);
        return;
    }
    switch (code) {
        case 400:
            if (request.fileName != nullptr) SaveInFormat(request.number, *request.fileName, model);
            break;
        case 401:
            model.SelectedCount = 0;
            if (request.fileName != nullptr) LoadInFormat(request.number, *request.fileName, false, model);
            break;
        case 402:
            if (request.fileName != nullptr && FormatHasReader(request.number)) {
                LoadInFormat(request.number, *request.fileName, true, model);
            }
            break;
        case 7153:
            model.TransformSelection(record.transform);
            break;
        case 7154:
            if (record.pointCount >= 1) SetVertexPosition(model, request.number, record.points[0]);
            break;
        case 7155:
            if (model.SelectedCount > 0) {
                // The box is erased while the selection still gives its place; the views' later
                // drawing with pass 2 finds nothing selected and leaves it erased.
                AppState.DrawPasses = 0x02;
                RedrawAllViews();
                model.ClearSelection();
            } else {
                ModelError = meNoSelection;
            }
            break;
        case 7156:
            MergeSelection(model);
            break;
        case 7157:
            DeleteSelection(model, dsAll);
            break;
        case 7158:
        case 7159:
        case 7160:
            MirrorSelection(model, code - 7158);
            break;
        case 7161:
            QuadDivide(model);
            break;
        case 7162:
            Triangulate(model);
            break;
        case 7163:
            SplitAtSelection(model);
            break;
        case 7164:
            model.ClearModel();
            // A new object is no file yet: Save asks for a name instead of writing the new object
            // over the file of the old one (Undo brings the old object back with its name).
            model.FileName.clear();
            SetVector(Real(0), Real(0), Real(0), AppState.CursorPosition);
            SetViewScale(Real(1));
            break;
        case 7165:
            DeleteSelection(model, dsJoins);
            break;
        case 7200:
            model.SelectAll();
            break;
        case 7201:
            RunBoxSelection(request, model);
            break;
        case 7250:
        case 7251:
            if (model.SelectedCount == 0) {
                ModelError = meNoSelection;
            } else {
                // Copy steps by the offset it has just computed (the caller's parameter is that
                // same offset); a copy gesture steps by its own transform.
                if (code == 7250) ComputeCopyOffset(model, request.number, CopyOffset);
                CopySelectionRepeated(model, request.number, AppState.ConnectCopies,
                                      code == 7250 ? CopyOffset : record.transform);
            }
            break;
        case 7252:
            AddPolygonFromSelection(model, AppState.CurrentFlags);
            break;
        case kRotateAroundX:
        case kRotateAroundY:
        case kRotateAroundZ:
            RotateAround(model, code - kRotateAroundX, AppState.RotatedFormSegments, AppState.CurrentFlags);
            break;
        case 7300:
        case 7301:
            SetPolygonFlags(model, pfDoubleSided, code == 7300 ? fmSet : fmClear);
            break;
        case 7302:
        case 7303:
            SetPolygonFlags(model, pfSmooth, code == 7302 ? fmSet : fmClear);
            break;
        case 7304:
        case 7305:
            SetPolygonFlags(model, pfOutline, code == 7305 ? fmSet : fmClear);
            break;
        case 7306:
            FlipNormals(model);
            break;
        case 7307:
            SetPolygonAttribute(model, CurrentAttribute);
            break;
        case kAssignFlags:
            SetPolygonFlags(model, AppState.CurrentFlags, fmAssign);
            break;
        case kApplyAttributeAndFlags:
            SetPolygonAttribute(model, CurrentAttribute);
            SetPolygonFlags(model, AppState.CurrentFlags, fmAssign);
            break;
        case 7310:
            DeleteSelection(model, dsPolygons);
            break;
        default:
            break;
    }
}
