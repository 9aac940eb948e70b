// The native object file (".3d"): a flat little-endian dump of the model.
//
//   header    vertex count V, join count J, polygon count P (16-bit unsigned each)
//   vertices  18 bytes each: x, y, z as Real48 in their 6-byte stored form
//   joins     4 bytes each: first and second vertex index (16-bit, from 0)
//   polygons  11 bytes each: vertex count n (2..4), four 16-bit vertex indices in stored order
//             (only the first n meaningful), the attribute byte, the low eight bits of the flags
//
// The joins and polygons are written only when V > 0. There is no magic number; the only check
// is that the file is exactly 6 + 18V + 4J + 11P bytes long.
#pragma once

#include <cstdint>
#include <string>

#include "model/Model.h"

inline constexpr int kNativeHeaderSize = 6;
inline constexpr int kNativeVertexSize = 18;
inline constexpr int kNativeJoinSize = 4;
inline constexpr int kNativePolygonSize = 11;

// Creates or replaces the file. A failure leaves the old file as it was and sets meFileError.
void SaveNativeFile(const std::string& fileName, const Model& model);

// Reads the file into the model, replacing its contents or (append) adding to them with the
// indices shifted by the model's vertex count. Sets the model's FileName (for an append too).
// A file whose length does not match its header empties the model and sets meBadFormat; more
// vertices than the model can take set meVerticesFull at once. Records naming vertices beyond
// the file's own are dropped, as are polygon records with a vertex count other than 2, 3 or 4.
// CurrentAttribute is left at the last polygon record's attribute (11 without polygons).
void LoadNativeFile(const std::string& fileName, bool append, Model& model);
