// GEO: an indexed text list of vertices and polygons (lines end with CR LF).
//
//   line 1    "V P"
//   V lines   x, y and -z with 5 decimals, separated by one blank
//   P lines   "n i1 .. in": the vertex count and the 1-based indices in reverse stored order
//             (written only when V > 0)
#pragma once

#include <string>

#include "model/Model.h"

void SaveGeoFile(const std::string& fileName, const Model& model);

// Replaces the model with the file's contents (Load and Append both replace); a file whose first
// number is 0 leaves the model as it was. The polygons get the CurrentAttribute in force. Errors
// as for OBJ.
void LoadGeoFile(const std::string& fileName, Model& model);
