#include "render/Renderers.h"

#include "gfx/ClipLine.h"
#include "gfx/DriverTable.h"
#include "render/PolygonSort.h"
#include "render/Projection.h"

namespace {

struct FlagRule {
    uint16_t mask;
    uint16_t add;
};

// What a polygon display mode makes of the polygons' flags: (flags AND mask) OR add.
bool PolygonModeRule(uint16_t mode, FlagRule& rule) {
    switch (mode) {
        case dmHiddenLines:
            rule = {0xFF, pfOutline | pfClosed};
            return true;
        case dmByAttribute:
            rule = {0xFF, 0};
            return true;
        case dmFlatShaded:
            rule = {0xFD, 0};
            return true;
        case dmSmoothShaded:
            rule = {0xFD, pfSmooth};
            return true;
        default:
            return false;
    }
}

// The first three points run clockwise on the screen (y grows downward). The points are kept
// within the projection's limit, so both products fit in 32 bits.
bool FacesViewer(const ScreenPoint& p0, const ScreenPoint& p1, const ScreenPoint& p2) {
    int32_t left = (int32_t{p1.x} - p0.x) * (int32_t{p2.y} - p0.y);
    int32_t right = (int32_t{p2.x} - p0.x) * (int32_t{p1.y} - p0.y);
    return left > right;
}

bool HeldToTheLimit(const ScreenPoint& p) {
    return p.x == kScreenPointLimit || p.x == -kScreenPointLimit || p.y == kScreenPointLimit ||
           p.y == -kScreenPointLimit;
}

// The line between two projected vertices. An end held to the 16-bit limit is not where the
// vertex projects, so such a line is cut at the clip from the far points and keeps its direction.
void DrawProjectedLine(const Model& model, uint16_t a, uint16_t b) {
    const ScreenPoint& p = model.ScreenPoints[a];
    const ScreenPoint& q = model.ScreenPoints[b];
    if (!HeldToTheLimit(p) && !HeldToTheLimit(q)) {
        Driver.DrawLine(p.x, p.y, q.x, q.y);
        return;
    }
    Rect clip;
    if (!DrawableClip(clip)) return;
    const FarScreenPoint& fp = model.FarScreenPoints[a];
    const FarScreenPoint& fq = model.FarScreenPoints[b];
    int x1 = fp.x, y1 = fp.y, x2 = fq.x, y2 = fq.y;
    if (!ClipLine(clip, x1, y1, x2, y2)) return;
    Driver.DrawLine(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
}

void DrawPolygon(const ModelPolygon& polygon, uint16_t flags, const Model& model) {
    const ScreenPoint* screen = model.ScreenPoints.get();
    // An attribute beyond the table draws in the palette colour of its number, as it exports.
    const uint8_t colour = polygon.Attribute < kAttributeCount
                               ? LookUpAttribute(polygon.Attribute).ColourIndex
                               : polygon.Attribute;
    const int n = polygon.VertexCount;
    const ScreenPoint& p0 = screen[polygon.Vertices[0]];
    const ScreenPoint& p1 = screen[polygon.Vertices[1]];
    if (n == 2) {
        DrawColour = colour;
        DrawProjectedLine(model, polygon.Vertices[0], polygon.Vertices[1]);
        return;
    }
    const ScreenPoint& p2 = screen[polygon.Vertices[2]];
    const ScreenPoint& p3 = screen[polygon.Vertices[n > 3 ? 3 : 2]];
    if (flags & pfOutline) {
        DrawColour = colour;
        for (int k = 0; k + 1 < n; ++k)
            DrawProjectedLine(model, polygon.Vertices[k], polygon.Vertices[k + 1]);
        if (flags & pfClosed) DrawProjectedLine(model, polygon.Vertices[n - 1], polygon.Vertices[0]);
        return;
    }
    if (!(flags & pfAbsColour) && (flags & pfSmooth)) {
        // The attribute's colour and the next three palette entries form the gradient; the
        // indices wrap past 255.
        const uint8_t c1 = uint8_t(colour + 1), c2 = uint8_t(colour + 2), c3 = uint8_t(colour + 3);
        Driver.FillTriangleSmooth(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, colour, c1, c2);
        if (n > 3) Driver.FillTriangleSmooth(p0.x, p0.y, p3.x, p3.y, p2.x, p2.y, colour, c3, c2);
        return;
    }
    // Absolute colour and flat fills look the same: one colour, a quad split along P0-P2.
    FillColour = colour;
    Driver.FillTriangle(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
    if (n > 3) Driver.FillTriangle(p0.x, p0.y, p3.x, p3.y, p2.x, p2.y);
}

}  // namespace

void DrawDots(const Model& model) {
    for (uint16_t i = model.FirstNewVertex; i < model.VertexCount; ++i) {
        const ScreenPoint& p = model.ScreenPoints[i];
        Driver.PutPixel(p.x, p.y);
    }
}

void DrawJoins(const Model& model) {
    for (uint16_t j = model.FirstNewJoin; j < model.JoinCount; ++j)
        DrawProjectedLine(model, model.Joins[j].First, model.Joins[j].Second);
}

void DrawMarkers(bool all, const Model& model) {
    DrawColour = 7;
    const ScreenPoint* screen = model.ScreenPoints.get();
    auto mark = [&](uint16_t vertex) {
        const ScreenPoint& p = screen[vertex];
        Driver.DrawGlyph(int16_t(p.x - 3), int16_t(p.y - 2), kVertexMarker, 5);
    };
    if (all) {
        for (uint16_t i = model.FirstNewVertex; i < model.VertexCount; ++i) mark(i);
    } else {
        for (uint16_t k = 0; k < model.SelectedCount; ++k) mark(model.Selection[k]);
    }
}

void DrawPolygons(uint16_t mode, Model& model) {
    FlagRule rule;
    if (model.PolygonCount == 0 || !PolygonModeRule(mode, rule)) return;
    const uint8_t fillOnEntry = FillColour;
    ComputePolygonDepths(model);
    SortPolygonsByDepth(model);
    const ScreenPoint* screen = model.ScreenPoints.get();
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        if (polygon.VertexCount < 2) continue;
        const uint16_t* v = polygon.Vertices;
        // A line has no third point to face away with (its record's later slots hold whatever
        // they held before), so it is always drawn.
        bool visible = polygon.VertexCount == 2 || (polygon.Flags & pfDoubleSided) ||
                       FacesViewer(screen[v[0]], screen[v[1]], screen[v[2]]);
        if (!visible) continue;
        DrawPolygon(polygon, uint16_t((polygon.Flags & rule.mask) | rule.add), model);
    }
    FillColour = fillOnEntry;
}

void DrawInDisplayMode(uint16_t mode, uint8_t lineColour, Model& model) {
    switch (mode) {
        case dmDots:
            DrawColour = lineColour;
            DrawDots(model);
            break;
        case dmLines:
            DrawColour = lineColour;
            DrawJoins(model);
            DrawMarkers(false, model);
            break;
        default:
            DrawPolygons(mode, model);
            DrawMarkers(false, model);
            break;
    }
}
