// Pieces shared by the glTF reader and writer: the binary container's constants, the axis
// mapping and the colour conversions.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/Model.h"
#include "palette/Palette.h"

inline constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
inline constexpr uint32_t kGlbVersion = 2;
inline constexpr uint32_t kGlbChunkJson = 0x4E4F534A;  // "JSON"
inline constexpr uint32_t kGlbChunkBin = 0x004E4942;   // "BIN\0"
inline constexpr uint32_t kGlbHeaderBytes = 12;
inline constexpr uint32_t kGlbChunkHeaderBytes = 8;

// Primitive modes and component types.
inline constexpr int kModePoints = 0;
inline constexpr int kModeLines = 1;
inline constexpr int kModeLineLoop = 2;
inline constexpr int kModeLineStrip = 3;
inline constexpr int kModeTriangles = 4;
inline constexpr int kModeTriangleStrip = 5;
inline constexpr int kModeTriangleFan = 6;
inline constexpr int kComponentByte = 5120;
inline constexpr int kComponentUnsignedByte = 5121;
inline constexpr int kComponentShort = 5122;
inline constexpr int kComponentUnsignedShort = 5123;
inline constexpr int kComponentUnsignedInt = 5125;
inline constexpr int kComponentFloat = 5126;

// The names of a material's extras that carry our attribute and surface flags.
inline constexpr const char* kExtrasAttribute = "vorlinAttribute";
inline constexpr const char* kExtrasFlags = "vorlinFlags";
// The surface flags a material keeps.
inline constexpr uint16_t kGltfSurfaceFlags = pfDoubleSided | pfSmooth | pfOutline | pfClosed | pfAbsColour;

struct GltfPoint {
    double x = 0, y = 0, z = 0;
};

// A model point in glTF axes: a half turn about x.
inline GltfPoint ModelToGltf(const Vector3& p) {
    return GltfPoint{p.x.ToDouble(), -p.y.ToDouble(), -p.z.ToDouble()};
}

// sRGB component (0..1) to linear light and back.
inline double SrgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double LinearToSrgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The palette colour the attribute shows.
inline PaletteColour AttributeColour(uint8_t attribute) {
    return GetColour(LookUpAttribute(attribute).ColourIndex);
}

// The attribute (0 to 99) whose colour is nearest to the given one (components 0..63), under
// the palette's weighting of 26 green, 14 blue, 12 red; ties keep the lower attribute.
uint8_t NearestAttribute(int red, int green, int blue);
