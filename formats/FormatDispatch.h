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
inline constexpr uint16_t kFormatGltf = 1293;    // "GLTF": glTF 2.0, .glb (or .gltf) in and out

// True for the codes that have a writer in this build.
bool FormatHasWriter(uint16_t code);
// True for the codes whose files can be read: "3d", "RWX", "OBJ", "GEO", "GOR" and "GLTF".
bool FormatHasReader(uint16_t code);

// Writes the model in the format (Java and OpenGL sort its polygons by attribute first). An
// unknown code writes nothing.
void SaveInFormat(uint16_t code, const std::string& fileName, Model& model);

// Reads the file in the format: "3d", "GOR" and "GLTF" replace the model or (append) add to it, "RWX",
// "OBJ" and "GEO" always replace it. The other codes read nothing.
void LoadInFormat(uint16_t code, const std::string& fileName, bool append, Model& model);
