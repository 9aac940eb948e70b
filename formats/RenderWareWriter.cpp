// The RenderWare script writer: one clump holding every vertex and polygon.
#include "formats/IndexedText.h"
#include "formats/RenderWareFile.h"
#include "formats/TextOutput.h"

namespace {

constexpr int kWidth = 3;
constexpr int kDecimals = 5;
// The script is 100 times smaller than the model.
constexpr int kScriptScale = 100;

// Every number in the script except the fixed header's passes through Real48 before it is
// formatted.
std::string Number(Real value) {
    return Fixed(Real48(value), kWidth, kDecimals);
}

// Colours are scaled by 64 and surface values by 256, so a Red of 32 and an Ambient of 128 both
// come out as 0.5.
void WriteColourAndSurface(TextOutput& out, uint8_t attribute) {
    const SurfaceAttribute& surface = LookUpAttribute(attribute);
    out << "    color " << Number(Real(int32_t{surface.Red}) / 64) << ' '
        << Number(Real(int32_t{surface.Green}) / 64) << ' ' << Number(Real(int32_t{surface.Blue}) / 64)
        << ' ';
    out.EndLine();
    out << "    Surface " << Number(Real(int32_t{surface.Ambient}) / 256) << ' '
        << Number(Real(int32_t{surface.Diffuse}) / 256) << ' '
        << Number(Real(int32_t{surface.Specular}) / 256);
    out.EndLine();
}

}  // namespace

void SaveRwxFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    out.Line("ModelBegin ");
    out.Line("  ClumpBegin ");
    out.Line("    Surface 0.200000 0.900000 0.400000 ");
    out.Line("    GeometrySampling Solid ");
    out.Line("    Texture NULL ");
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        // Negating both y and z is a half turn about the x axis, not a mirroring. The point (100,
        // 200, 300) becomes 1, -2, -3.
        out << "    Vertex " << Number(Real(p.x) / kScriptScale) << ' ' << Number(-(Real(p.y) / kScriptScale))
            << ' ' << Number(-(Real(p.z) / kScriptScale)) << ' ';
        out.EndLine();
    }
    // The sampling lines are written where a polygon differs from the state before it; before
    // the first polygon that is the state the header sets up: solid geometry, facet lighting.
    uint16_t previousFlags = 0;
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        // The test for i == 0 comes first, so that Polygons[i - 1] is read only when there is one.
        // A run of polygons with one attribute gets its colour and surface once.
        if (i == 0 || polygon.Attribute != model.Polygons[i - 1].Attribute) {
            WriteColourAndSurface(out, polygon.Attribute);
        }
        // The exclusive or leaves a bit set only where the two flag words differ.
        if ((polygon.Flags ^ previousFlags) & pfSmooth) {
            out.Line(polygon.Flags & pfSmooth ? "    LightSampling Vertex " : "    LightSampling Facet ");
        }
        if ((polygon.Flags ^ previousFlags) & pfOutline) {
            out.Line(polygon.Flags & pfOutline ? "    GeometrySampling Wireframe "
                                               : "    GeometrySampling Solid ");
        }
        // This is updated for a polygon that gets no face line too, since its sampling lines have
        // been written all the same.
        previousFlags = polygon.Flags;
        const int slots = SlotCount(polygon);
        if (slots == 3 || slots == 4) {
            out << (slots == 3 ? "    triangle " : "    Quad ");
            // Script vertices count from 1 and the corners go out backwards: a triangle on
            // vertices 0, 1, 2 is written as "3 2 1".
            for (int k = slots - 1; k >= 0; --k) out << static_cast<int32_t>(polygon.Vertices[k] + 1) << ' ';
            out.EndLine();
        }
    }
    out.Line("  ClumpEnd ");
    out.Line("ModelEnd ");
    out.SaveAs(fileName);
}
