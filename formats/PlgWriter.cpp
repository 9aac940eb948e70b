/*
 * Writes the vertices as scaled integers, then the polygons that refer to them by position in that
 * list.
 */
#include "formats/PlgWriter.h"

#include "formats/IndexedText.h"

namespace {

constexpr int kPlgScale = 10;

}  // namespace

void SavePlgFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    out.Line("##MULTI");
    out << "SAVED " << int32_t{model.VertexCount} << ' ' << int32_t{model.PolygonCount};
    out.EndLine();
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        // Scaling before rounding keeps one decimal place: 1.26 becomes 13 for x and -13 for y.
        out << RoundReal(Real(p.x) * kPlgScale) << ' ' << RoundReal(-(Real(p.y) * kPlgScale)) << ' '
            << RoundReal(Real(p.z) * kPlgScale);
        out.EndLine();
    }
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        out << "0x1955 " << int32_t{polygon.VertexCount} << ' ';
        // Stored corners 4, 7, 9 come out as 9 7 4.
        for (int k = SlotCount(polygon) - 1; k >= 0; --k) out << int32_t{polygon.Vertices[k]} << ' ';
        out.EndLine();
    }
    out.SaveAs(fileName);
}
