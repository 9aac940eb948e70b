// 3D text from a stroked font, and the polyline.
#include "model/EditingSupport.h"
#include "model/Primitives.h"

using editing::AddPoint;
using editing::NumberWatch;

void MakeText(Model& model, Real x, Real y, Real z, std::string_view text, const StrokeFont* font) {
    if (font == nullptr || text.empty()) return;
    NumberWatch watch;
    // A draw record draws from the model's last vertex, as the glyph's own strokes do, also when
    // that vertex was there before the text. Only in an empty model is there none (VertexCount - 1
    // would be 65535): there the record only places its point.
    bool havePoint = model.VertexCount > 0;
    for (const char ch : text) {
        const uint8_t code = static_cast<uint8_t>(ch);
        const StrokeGlyph& glyph = font->Glyph[code];
        // The end record and the one before it are left out.
        const size_t used = glyph.Strokes.size() >= 2 ? glyph.Strokes.size() - 2 : 0;
        for (size_t r = 0; r < used; ++r) {
            const Stroke& stroke = glyph.Strokes[r];
            if (stroke.Operation == soDraw && havePoint) {
                const uint16_t from = static_cast<uint16_t>(model.VertexCount - 1);
                model.AddJoin(from, model.VertexCount);
                model.AddLine(from, model.VertexCount, pfDoubleSided | pfOutline);
            }
            AddPoint(model, x + Real(int{stroke.X}), y + Real(int{stroke.Y}), z);
            havePoint = true;
        }
        x = x + Real(int{font->Width[code]});
    }
}

void MakePolyline(Model& model, std::span<const Vector3> points, bool closed) {
    if (points.size() < 2 || points.size() > UINT16_MAX) return;
    const uint16_t flags = closed ? (pfDoubleSided | pfClosed) : (pfDoubleSided | pfOutline);
    model.AddStrip(model.VertexCount, static_cast<uint16_t>(points.size()), flags, smJoins | smPolygons);
    for (const Vector3& point : points) model.AddVertex(point);
}
