/*
 * Builds a VRML world as text and saves it in one go: the palette as a material, the scaled
 * vertices, then the faces and their colour numbers. Faces and colour numbers are matched by
 * position, so both loops must visit the same polygons in the same order under the same IsFace
 * test.
 */
#include "formats/VrmlWriter.h"

#include "formats/IndexedText.h"
#include "formats/PaletteText.h"
#include "palette/Palette.h"

namespace {

constexpr int kColourWidth = 2;
constexpr int kCoordinateWidth = 1;
constexpr int kDecimals = 4;
constexpr int kWorldScale = 20;

std::string Coordinate(const Real48& x) {
    // A coordinate of 50 is written as "2.5000"; a field of width 1 never pads.
    return Fixed(Real48(Real(x) / kWorldScale), kCoordinateWidth, kDecimals);
}

bool IsFace(const ModelPolygon& polygon) {
    return SlotCount(polygon) >= 3;
}

}  // namespace

void SaveVrmlFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    for (const char* line :
         {"#VRML V1.0 ascii", "Separator{", "MaterialBinding{", "  value PER_FACE_INDEXED", "}", "Material {",
          "ambientColor 0.0 0.0 0.3", "specularColor 1.0 1.0 1.0", "diffuseColor["}) {
        out.Line(line);
    }
    for (int i = 0; i < 256; ++i) {
        const PaletteColour c = GetColour(static_cast<uint8_t>(i));
        out << "  " << ColourComponent(c.red, kColourWidth, kDecimals) << ' '
            << ColourComponent(c.green, kColourWidth, kDecimals) << ' '
            << ColourComponent(c.blue, kColourWidth, kDecimals) << ',';
        out.EndLine();
    }
    for (const char* line : {"]", "} #material", "  Coordinate3 {", "    point["}) out.Line(line);
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        out << "      " << Coordinate(p.x) << ' ' << Coordinate(p.y) << ' ' << Coordinate(p.z) << ',';
        out.EndLine();
    }
    out.Line("    ]");
    out.Line("  }");
    bool hasFaces = false;
    // Without a single face the whole set is left out, not written with empty lists.
    for (uint16_t i = 0; i < model.PolygonCount; ++i) hasFaces = hasFaces || IsFace(model.Polygons[i]);
    if (hasFaces) {
        out.Line("  IndexedFaceSet{");
        out.Line("    coordIndex[");
        for (uint16_t i = 0; i < model.PolygonCount; ++i) {
            const ModelPolygon& polygon = model.Polygons[i];
            if (!IsFace(polygon)) continue;
            out << "      ";
            // Indices count from 0 and -1 ends the face: stored 0, 1, 2 gives "2,1,0,-1,".
            for (int k = SlotCount(polygon) - 1; k >= 0; --k) out << int32_t{polygon.Vertices[k]} << ',';
            out << "-1,";
            out.EndLine();
        }
        out.Line("     ]");
        out.Line("  materialIndex[");
        for (uint16_t i = 0; i < model.PolygonCount; ++i) {
            const ModelPolygon& polygon = model.Polygons[i];
            if (!IsFace(polygon)) continue;
            // The attribute can serve as the index because all 256 colours were written in palette
            // order.
            out << "      " << int32_t{polygon.Attribute} << ',';
            out.EndLine();
        }
        out.Line("  ]");
        out.Line("}");
    }
    out.Line("}");
    // A failed save reaches the caller through ModelError, which SaveAs sets.
    out.SaveAs(fileName);
}
