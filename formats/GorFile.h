// GOR: a list of four-point polygons with integer coordinates in view pixels (lines end CR LF).
//
//   line 1        P
//   per polygon   an empty line; the attribute x 16; four point lines "round(x*s) round(-y*s)
//                 round(z*s)" with s = ViewScale, in stored order. A triangle repeats its third
//                 point, a two-vertex polygon its second, so every polygon has four point lines
//                 and the file reads back polygon by polygon.
#pragma once

#include <string>

#include "model/Model.h"

void SaveGorFile(const std::string& fileName, const Model& model);

// Reads the file, replacing the model or (append) adding to it. Every polygon becomes four new
// vertices, a double-sided quad over them in stored order and the four joins around it;
// CurrentAttribute := the colour number's low eight bits divided by 16. A polygon cut off by the
// end of the file is left out. Errors as for OBJ.
void LoadGorFile(const std::string& fileName, bool append, Model& model);
