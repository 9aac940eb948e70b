// STL, the triangle list of 3D printing: binary (an 80-byte header, a 32-bit count and 50 bytes
// per triangle) and ASCII ("solid", "facet normal", "outer loop", "vertex", ...).
//
// Writing: binary, Z up (see formats/Interchange.h), each triangle counter-clockwise with its
// unit normal; a quad becomes the two triangles the renderer draws of it (split along its first
// diagonal); lines, joins, colours and surface flags are not kept.
//
// Reading: binary or ASCII (a file whose length is what its count says is binary; one that
// starts with "solid" otherwise is ASCII). Identical corners are welded into one vertex, and
// two triangles in a row that share an edge and make one flat, convex quad (as the writer cuts
// one) become that quad again. Every edge becomes a join once; the polygons get
// CurrentAttribute.
#pragma once

#include <string>

#include "model/Model.h"

void SaveStlFile(const std::string& fileName, const Model& model);

// Replaces the model with the file (append false) or adds the file to it. A malformed or
// truncated file is refused (meBadFormat, model empty); capacity and overflow errors stop the
// load for the command executor's roll-back.
void LoadStlFile(const std::string& fileName, bool append, Model& model);
