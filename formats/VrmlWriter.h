// "VRML": a VRML 1.0 world: a material with the 256 palette colours as diffuse colours, the
// vertices divided by 20 (no axis negated) and one indexed face set whose faces list their
// vertices in reverse stored order and take the diffuse colour numbered by their attribute.
// Two-vertex polygons are not faces and are left out of both lists.
#pragma once

#include <string>

#include "model/Model.h"

void SaveVrmlFile(const std::string& fileName, const Model& model);
