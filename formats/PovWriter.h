// "POV": a POV-Ray scene with a camera, one texture per palette colour, three lights and the
// polygons as triangles (a quad gives two over its corners 0, 1, 3 and 1, 2, 3; two-vertex
// polygons give nothing). Coordinates are the model's with y negated. The camera looks along +z
// at the centre of the rendered polygons' bounding box from far enough to show all of them, and
// the lights keep their places relative to it; a scene without such polygons keeps the fixed
// camera at <0, 0, -200> and the three fixed lights.
#pragma once

#include <string>

#include "model/Model.h"

// Declares Col0 .. Col(ColourCount - 1) and gives each triangle the texture of the colour the
// palette shows for its attribute, Col(attribute mod ColourCount), so every reference is
// declared in a 16-colour mode as well. The model is not changed.
void SavePovFile(const std::string& fileName, const Model& model);
