/*
 * Writes a model as text in two passes over its polygons: the first counts the triangles, because
 * the header states their number before any face appears, and the second writes them. Both sort
 * polygons by SlotCount and must agree on which give two faces, one or none. The text goes through
 * one TextOutput, which gets the file name only in the final SaveAs.
 */
#include "formats/AsciiMeshWriter.h"

#include "formats/IndexedText.h"

namespace {

constexpr int kWidth = 3;
constexpr int kDecimals = 5;
constexpr int kMeshScale = 100;

std::string Number(Real value) {
    return Fixed(Real48(value), kWidth, kDecimals);
}

void WriteFace(TextOutput& out, int32_t k, const ModelPolygon& polygon, int a, int b, int c) {
    out << "Face " << k << ": A:" << int32_t{polygon.Vertices[a]} << " B:" << int32_t{polygon.Vertices[b]}
        << " C:" << int32_t{polygon.Vertices[c]} << " AB:1 BC:1 CA:1";
    out.EndLine();
    // Attributes below 10 get a leading zero: 7 gives "color07" and 12 gives "color12".
    out << "Material:\"color" << (polygon.Attribute < 10 ? "0" : "") << int32_t{polygon.Attribute} << '"';
    out.EndLine();
    out.Line("Smoothing:1");
}

}  // namespace

void SaveAsciiMeshFile(const std::string& fileName, const Model& model) {
    int32_t faces = 0;
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const int slots = SlotCount(model.Polygons[i]);
        faces += slots == 4 ? 2 : slots == 3 ? 1 : 0;
    }
    TextOutput out;
    out.Line("Ambient light color: Red=0.1 Green=0.1 Blue=0.3");
    out << "Named object: \"" << fileName << '"';
    out.EndLine();
    out << "Tri-mesh, Vertices: " << int32_t{model.VertexCount} << " Faces: " << faces;
    out.EndLine();
    out.Line("Vertex list:");
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        out << "Vertex " << int32_t{i} << ": X:" << Number(Real(p.x) / kMeshScale)
            << " Y:" << Number(-(Real(p.y) / kMeshScale)) << " Z:" << Number(Real(p.z) / kMeshScale) << ' ';
        out.EndLine();
    }
    out.Line("Face list:");
    int32_t k = 0;
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        const int slots = SlotCount(polygon);
        if (slots < 3) continue;
        // k counts faces, not polygons: a quad followed by a triangle gives faces 0, 1 and 2.
        WriteFace(out, k++, polygon, 0, 1, 2);
        if (slots == 4) WriteFace(out, k++, polygon, 0, 2, 3);
    }
    out.SaveAs(fileName);
}
