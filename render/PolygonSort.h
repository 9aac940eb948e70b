// The two orders the model's polygons are put in, in place: far to near for the painter's
// algorithm of the perspective view, and by attribute for the writers that group polygons by
// colour. Both are the same quicksort (a copied middle pivot, exchanges from both ends); it is
// not stable, so polygons with equal keys may come out in any order.
#pragma once

#include "model/Model.h"

// Ascending PolygonDepth over 0 .. PolygonCount - 1, exchanging the depth keys with the records.
void SortPolygonsByDepth(Model& model);

// Ascending Attribute over 0 .. PolygonCount - 1, exchanging only the records.
void SortPolygonsByAttribute(Model& model);
