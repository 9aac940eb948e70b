#include "formats/PovWriter.h"

#include "formats/IndexedText.h"
#include "formats/PaletteText.h"
#include "gfx/DriverTable.h"
#include "palette/Palette.h"

namespace {

constexpr int kWidth = 3;
constexpr int kDecimals = 5;

// The palette size of the mode; before a mode is chosen every byte can be a colour index.
int DeclaredColours() {
    return ColourCount > 0 ? ColourCount : 256;
}

void WriteCorner(TextOutput& out, const Vector3& p, char after) {
    out << "    <" << Fixed(p.x, kWidth, kDecimals) << ',' << Fixed(p.y.Negated(), kWidth, kDecimals) << ','
        << Fixed(p.z, kWidth, kDecimals) << '>' << after;
    out.EndLine();
}

void WriteTriangle(TextOutput& out, const Model& model, const ModelPolygon& polygon, int a, int b, int c) {
    out.Line("  triangle {");
    WriteCorner(out, model.Vertices[polygon.Vertices[a]].Position, ',');
    WriteCorner(out, model.Vertices[polygon.Vertices[b]].Position, ',');
    WriteCorner(out, model.Vertices[polygon.Vertices[c]].Position, ' ');
    out << "    texture { Col" << int32_t{polygon.Attribute} % DeclaredColours() << " }";
    out.EndLine();
    out.Line("  }");
}

}  // namespace

void SavePovFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    out.Line("camera {");
    out.Line("  location  <0, 0, -200>");
    out.Line("  look_at <0, 0, 0>");
    out.Line("}");
    for (int i = 0; i < DeclaredColours(); ++i) {
        const PaletteColour c = GetColour(static_cast<uint8_t>(i));
        out << "#declare Col" << i << " = texture {";
        out.EndLine();
        out << "  pigment { color red " << ColourComponent(c.red, kWidth, kDecimals) << " green "
            << ColourComponent(c.green, kWidth, kDecimals) << " blue "
            << ColourComponent(c.blue, kWidth, kDecimals) << " }";
        out.EndLine();
        out.Line("  finish {phong 2}");
        out.Line("}");
    }
    out.Line("light_source {<15, 5,  -140> color red 0.5 green 0.7 blue 0.9}");
    out.Line("light_source {<124, 125, -140> color red 1.0 green 1.0 blue 0.9}");
    out.Line("light_source {<5, 45, -120> color red 0.9 green 0.7 blue 0.3}");
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        const int slots = SlotCount(polygon);
        if (slots == 3) WriteTriangle(out, model, polygon, 0, 1, 2);
        if (slots == 4) {
            WriteTriangle(out, model, polygon, 0, 1, 3);
            WriteTriangle(out, model, polygon, 1, 2, 3);
        }
    }
    out.SaveAs(fileName);
}
