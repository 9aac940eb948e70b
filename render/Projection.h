// Projection of the model's vertices into a view: the parallel projection of the three flat
// views and the perspective projection of the perspective view. Results go into the model's
// ScreenPoints and, for the perspective view, VertexDepth; the depth keys of the polygons feed
// the painter's sort.
//
// Both projections work on the range FirstNewVertex .. VertexCount - 1, so that after a command
// that only appended vertices only those are projected again.
#pragma once

#include <cstdint>

#include "model/Model.h"
#include "numbers/Real.h"

// The focal factor of the perspective view.
inline constexpr int kFocalFactor = 500;

// Screen points are kept within this range, so that a vertex far outside a view (huge
// coordinates, a depth near zero) still gives a point whose differences and products the
// line clipper and the back-face test can form in 32-bit arithmetic.
inline constexpr int32_t kScreenPointLimit = 16383;
// FarScreenPoints are kept within this range, so that the differences of two of them fit in
// 32 bits and the line clipper's products in 64.
inline constexpr int32_t kFarScreenPointLimit = 1 << 29;

// The perspective view's pan offset, in model units (oz is never set and stays 0).
// Written by the perspective view when it is panned; read by ProjectPerspective.
struct PanOffset {
    int32_t x = 0, y = 0, z = 0;
};
extern PanOffset PerspectivePan;

// Puts the pan offset back to zero.
void ResetProjectionState();

// Both projections store each point twice: in ScreenPoints held to kScreenPointLimit and in
// FarScreenPoints held to kFarScreenPointLimit.
//
// sx := cx + round(u * scale), sy := cy + round(v * scale), rounding a half to even, where
// (u, v) are the plane's coordinates: plane 0 (z, y), 1 (x, z), 2 (x, y). VertexDepth is not
// touched.
void ProjectFlat(int plane, int16_t cx, int16_t cy, Real scale, Model& model);

// Turns the vertices by the model's ViewMatrix (column by column, with the pan offset taken off
// the translation), stores the depth (1 for a vertex at or behind the eye), and divides by it:
// sx := cx + trunc(X / depth * 500), sy likewise.
void ProjectPerspective(int16_t cx, int16_t cy, Model& model);

// PolygonDepth[p] := -(sum of the VertexDepth of its vertices) / count, for every polygon.
void ComputePolygonDepths(Model& model);
