/*
 * Writes the model as source text: the counts, then the vertices, then the polygons. Sorting comes
 * first so that polygons of one attribute stand together and share a colour line. The polygon
 * calls refer to points by vertex index, so every vertex is written, in stored order.
 */
#include "formats/JavaWriter.h"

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

}  // namespace

void SaveJavaFile(const std::string& fileName, Model& model) {
    // A build without the exporters returns before the sort, so the model keeps its polygon order
    // and no file is written.
    if constexpr (!build::kHasCodeExporters) return;
    SortPolygonsByAttribute(model);
    int32_t triangles = 0;
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const int slots = SlotCount(model.Polygons[i]);
        // This must match the slot test in the polygon loop below: two quads, a triangle and a
        // line give 2 + 2 + 1 + 0 = 5.
        triangles += slots == 4 ? 2 : slots == 3 ? 1 : 0;
    }
    TextOutput out;
    out << "super(" << int32_t{model.VertexCount} << ',' << triangles << ");";
    out.EndLine();
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        out << "addvertex(" << Number(p.x) << "f," << Number(p.y) << "f," << Number(p.z) << "f);";
        out.EndLine();
    }
    uint8_t previousAttribute = 0;
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        const int slots = SlotCount(polygon);
        // Skipping comes before the colour test, so a polygon that is left out neither writes a
        // colour line nor changes previousAttribute.
        if (slots < 3) continue;
        if (polygon.Attribute != previousAttribute) {
            const PaletteColour c = GetColour(polygon.Attribute);
            out << "cred=" << ColourComponent(c.red, kWidth, kDecimals)
                << "f;cgreen=" << ColourComponent(c.green, kWidth, kDecimals)
                << "f;cblue=" << ColourComponent(c.blue, kWidth, kDecimals) << "f;";
            out.EndLine();
            previousAttribute = polygon.Attribute;
        }
        const int32_t doubleSided = (polygon.Flags & pfDoubleSided) ? 1 : 0;
        out << (slots == 4 ? "addquad(" : "addtriangle(") << doubleSided;
        for (int k = 0; k < slots; ++k) out << ",points[" << int32_t{polygon.Vertices[k]} << ']';
        out << ");";
        out.EndLine();
    }
    out.SaveAs(fileName);
}
