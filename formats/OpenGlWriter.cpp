/*
 * Turns the model's polygons into immediate-mode OpenGL calls. The polygons are first sorted by
 * attribute in the model itself, which puts equal colours side by side and saves repeated
 * glColor3f lines. A single pass then opens a group by comparing with the polygon drawn before and
 * closes it by looking ahead to the next one that can be drawn.
 */
#include "formats/OpenGlWriter.h"

#include "formats/IndexedText.h"
#include "formats/PaletteText.h"
#include "host/BuildConfig.h"
#include "palette/Palette.h"
#include "render/PolygonSort.h"

namespace {

constexpr int kWidth = 2;
constexpr int kDecimals = 4;

std::string Number(const Real48& x) {
    return Fixed(x, kWidth, kDecimals);
}

void WriteCall(TextOutput& out, const char* name, const Vector3& v) {
    out << "  " << name << '(' << Number(v.x) << "f," << Number(v.y) << "f," << Number(v.z) << "f);";
    out.EndLine();
}

// A null result marks a vertex count with no primitive; the drawing loop and its look-ahead both
// skip by it, which keeps glBegin and glEnd paired.
const char* BeginLine(int slots) {
    switch (slots) {
        case 2:
            return "glBegin(GL_LINES);";
        case 3:
            return "glBegin(GL_TRIANGLES);";
        case 4:
            return "glBegin(GL_QUADS);";
    }
    return nullptr;
}

}  // namespace

void SaveOpenGLFile(const std::string& fileName, Model& model) {
    if constexpr (!build::kHasCodeExporters) return;
    SortPolygonsByAttribute(model);
    TextOutput out;
    out.Line("//opengl exporter v0.1");
    int previousSlots = 0;
    uint8_t previousAttribute = 0;
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        const int slots = SlotCount(polygon);
        const char* begin = BeginLine(slots);
        if (begin == nullptr) continue;  // no vertices to draw
        if (slots != previousSlots) out.Line(begin);
        if (polygon.Attribute != previousAttribute) {
            const PaletteColour c = GetColour(polygon.Attribute);
            out << "  glColor3f(" << ColourComponent(c.red, kWidth, kDecimals) << "f,"
                << ColourComponent(c.green, kWidth, kDecimals) << "f,"
                << ColourComponent(c.blue, kWidth, kDecimals) << "f);";
            out.EndLine();
            previousAttribute = polygon.Attribute;
        }
        const ModelVertex* v = model.Vertices.get();
        // A normal needs three corners, so a line gets none.
        if (slots >= 3) {
            Vector3 normal;
            TriangleNormal(v[polygon.Vertices[0]].Position, v[polygon.Vertices[1]].Position,
                           v[polygon.Vertices[2]].Position, normal);
            WriteCall(out, "glNormal3f", normal);
        }
        for (int k = 0; k < slots; ++k) WriteCall(out, "glVertex3f", v[polygon.Vertices[k]].Position);
        // The group ends where the next drawable polygon has another vertex count, or here.
        uint16_t next = i + 1;
        while (next < model.PolygonCount && BeginLine(SlotCount(model.Polygons[next])) == nullptr) ++next;
        // With counts 4, 4, 3 this closes after the second quad and again after the triangle.
        if (next == model.PolygonCount || SlotCount(model.Polygons[next]) != slots) out.Line("glEnd();");
        // Not reached for skipped polygons, so a quad after one still continues the open group.
        previousSlots = slots;
    }
    out.SaveAs(fileName);
}
