// "JAVA": the model as a run of method calls for the body of a constructor of a class that
// defines super(int, int), addvertex, addquad, addtriangle, points[] and the colour fields cred,
// cgreen and cblue. Left out of vorlin-lite (build::kHasCodeExporters).
//
//   super(V,T);                                     V vertices, T triangles (quads count twice)
//   addvertex(x f,y f,z f);                         per vertex, 4 decimals
//   cred=r f;cgreen=g f;cblue=b f;                  before a polygon whose attribute differs from
//                                                   the previous one's (0 before the first)
//   addquad(d,points[a],points[b],points[c],points[e]);   d = 1 for double-sided
//   addtriangle(d,points[a],points[b],points[c]);
//
// Two-vertex polygons have no surface for addtriangle and are left out (T does not count them).
#pragma once

#include <string>

#include "model/Model.h"

// Sorts the model's polygons by attribute (they stay sorted) and writes the file. Colours are
// the palette's (GetColour of the attribute), not the attribute table's.
void SaveJavaFile(const std::string& fileName, Model& model);
