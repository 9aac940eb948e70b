// Sorting the model's polygon array in place.
#pragma once

#include "model/Model.h"

// Orders Polygons[0 .. PolygonCount-1] by ascending Attribute with the renderer's quicksort
// (pivot in the middle of the range, exchanges from both ends). Polygons of equal attribute do
// not keep their relative order. Used by the writers that set each colour once per run.
void SortPolygonsByAttribute(Model& model);
