#include "formats/PovWriter.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// Where the camera and the lights go. The fixed scene looks from 200 units in front of the
// origin; an object of a few hundred units, as drawn at the start zoom, holds that point and
// renders as a cropped close-up. So the camera looks along +z, as the perspective view does at its
// start, at the centre of the bounding box of the rendered polygons' corners, from as far as
// lets their bounding sphere fit POV-Ray's default view (a vertical half-angle of atan 1/2), and
// the three lights keep their places relative to that camera, scaled with its distance. All in
// POV-Ray's coordinates, y negated. With no rendered polygon the fixed scene stays.
struct SceneFrame {
    bool framed = false;
    long double centre[3] = {0, 0, 0};
    long double scale = 1;  // the camera's distance over the fixed scene's 200
};

constexpr long double kFixedCameraDistance = 200;
// The sphere of radius r fills the view's height from r / sin(atan 1/2) = 2.236 r; a little more
// leaves a margin.
constexpr long double kDistanceOverRadius = 2.5L;
constexpr long double kFixedLights[3][3] = {{15, 5, -140}, {124, 125, -140}, {5, 45, -120}};
constexpr const char* kLightColours[3] = {"color red 0.5 green 0.7 blue 0.9",
                                          "color red 1.0 green 1.0 blue 0.9",
                                          "color red 0.9 green 0.7 blue 0.3"};

SceneFrame FrameOf(const Model& model) {
    SceneFrame frame;
    long double lo[3], hi[3];
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        const int slots = SlotCount(polygon);
        if (slots < 3) continue;
        for (int k = 0; k < slots; ++k) {
            const Vector3& p = model.Vertices[polygon.Vertices[k]].Position;
            const long double c[3] = {p.x.ToDouble(), -p.y.ToDouble(), p.z.ToDouble()};
            for (int a = 0; a < 3; ++a) {
                lo[a] = frame.framed ? std::min(lo[a], c[a]) : c[a];
                hi[a] = frame.framed ? std::max(hi[a], c[a]) : c[a];
            }
            frame.framed = true;
        }
    }
    if (!frame.framed) return frame;
    long double squared = 0;
    for (int a = 0; a < 3; ++a) {
        frame.centre[a] = (lo[a] + hi[a]) / 2;
        squared += (hi[a] - lo[a]) * (hi[a] - lo[a]) / 4;
    }
    const long double radius = std::max(std::sqrt(squared), 1.0L);
    frame.scale = kDistanceOverRadius * radius / kFixedCameraDistance;
    return frame;
}

std::string Coordinate(long double v) {
    return Fixed(Real48::FromExtended(v), kWidth, kDecimals);
}

// "<x, y, z>": the fixed point moved with the frame.
std::string FramedPoint(const SceneFrame& frame, const long double (&fixed)[3]) {
    std::string text = "<";
    for (int a = 0; a < 3; ++a) {
        if (a > 0) text += ", ";
        text += Coordinate(frame.centre[a] + fixed[a] * frame.scale);
    }
    return text + ">";
}

void WriteCamera(TextOutput& out, const SceneFrame& frame) {
    out.Line("camera {");
    if (!frame.framed) {
        out.Line("  location  <0, 0, -200>");
        out.Line("  look_at <0, 0, 0>");
    } else {
        out << "  location  " << FramedPoint(frame, {0, 0, -kFixedCameraDistance});
        out.EndLine();
        out << "  look_at " << FramedPoint(frame, {0, 0, 0});
        out.EndLine();
    }
    out.Line("}");
}

void WriteLights(TextOutput& out, const SceneFrame& frame) {
    if (!frame.framed) {
        out.Line("light_source {<15, 5,  -140> color red 0.5 green 0.7 blue 0.9}");
        out.Line("light_source {<124, 125, -140> color red 1.0 green 1.0 blue 0.9}");
        out.Line("light_source {<5, 45, -120> color red 0.9 green 0.7 blue 0.3}");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        out << "light_source {" << FramedPoint(frame, kFixedLights[i]) << ' ' << kLightColours[i] << '}';
        out.EndLine();
    }
}

}  // namespace

void SavePovFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    const SceneFrame frame = FrameOf(model);
    WriteCamera(out, frame);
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
    WriteLights(out, frame);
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
