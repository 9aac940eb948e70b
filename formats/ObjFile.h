// OBJ: an indexed text list of vertices and polygons (lines end with CR LF).
//
//   line 1       the file's own name as given to the writer (ignored on reading)
//   line 2       V
//   V lines      x, y and -z with 5 decimals, separated by one blank
//   then         P, and P lines "1 n i1 .. in": a colour field (always 1), the vertex count and
//                the 1-based indices in reverse stored order (written only when V > 0)
#pragma once

#include <string>

#include "model/Model.h"

void SaveObjFile(const std::string& fileName, const Model& model);

// Replaces the model with the file's contents (Load and Append both replace). Each polygon line
// becomes joins along its listed order and the polygon cut into quads and a triangle, stored in
// the order the writer reversed; its colour field becomes CurrentAttribute. A token that is not
// a number refuses the file (meBadFormat, model empty); a file that ends early gives the model
// read so far.
void LoadObjFile(const std::string& fileName, Model& model);
