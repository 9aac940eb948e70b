// "3ds": a 3D Studio ASCII mesh description with one triangle mesh. Coordinates are divided by
// 100 with y negated; a triangle gives one face over its slots 0, 1, 2, a quad a second over
// 0, 2, 3, each with the material "colorNN" of its attribute. Two-vertex polygons are not faces
// and are left out; the header's face count is the number of face entries written.
#pragma once

#include <string>

#include "model/Model.h"

void SaveAsciiMeshFile(const std::string& fileName, const Model& model);
