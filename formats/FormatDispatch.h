// The format codes of the format menu and the reader or writer each one stands for, so the
// command executor dispatches Save, Load and Append in one place.
#pragma once

#include <cstdint>
#include <string>

#include "model/Model.h"

inline constexpr uint16_t kFormatNative = 1279;  // "3d"
inline constexpr uint16_t kFormatRwx = 1280;     // "RWX"
inline constexpr uint16_t kFormatPov = 1281;     // "POV"
inline constexpr uint16_t kFormatObj = 1282;     // "OBJ"
inline constexpr uint16_t kFormatGeo = 1283;     // "GEO"
inline constexpr uint16_t kFormatVrml = 1284;    // "VRML"
inline constexpr uint16_t kFormatPlg = 1285;     // "PLG"
inline constexpr uint16_t kFormatAscii = 1286;   // "3ds"
inline constexpr uint16_t kFormatGor = 1287;     // "GOR"
inline constexpr uint16_t kFormatJava = 1289;    // "JAVA", not in vorlin-lite
inline constexpr uint16_t kFormatOpenGl = 1290;  // "OPENGL", not in vorlin-lite
// The interchange formats of other software (formats/WavefrontFile.h, formats/StlFile.h).
inline constexpr uint16_t kFormatWavefront = 1291;  // "WOBJ", Wavefront OBJ with its MTL file
inline constexpr uint16_t kFormatStl = 1292;        // "STL", binary out, binary or ASCII in
inline constexpr uint16_t kFormatGltf = 1293;       // "GLTF": glTF 2.0, .glb (or .gltf) in and out

// True for the codes that have a writer in this build.
bool FormatHasWriter(uint16_t code);
// True for the codes whose files can be read: "3d", "RWX", "OBJ", "GEO", "GOR", "WOBJ", "STL", "GLTF".
bool FormatHasReader(uint16_t code);

// Writes the model in the format (Java and OpenGL sort its polygons by attribute first). An
// unknown code writes nothing.
void SaveInFormat(uint16_t code, const std::string& fileName, Model& model);

// Reads the file in the format, replacing the model or (append) adding to it. "3d" and "GOR"
// append by themselves; every other reader is appended through a scratch model, so a reader
// added to this dispatch appends without more code. The other codes read nothing.
// A file given as "OBJ" that is plainly Wavefront (IsPlainlyWavefront) is read as "WOBJ": the
// program's own reader would refuse it.
void LoadInFormat(uint16_t code, const std::string& fileName, bool append, Model& model);
