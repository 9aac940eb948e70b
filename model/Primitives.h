// Primitive generation: whole shapes appended to a model (square, cube, polyline, cone, circle,
// cylinder, sphere, the flat, sine-wave and heightmap grids, 3D text) and the two sweeps that
// build geometry from the selection (RotateAround, RingCopies).
//
// Sections: rings and solids (PrimitivesShapes.cpp), grids (PrimitivesGrid.cpp), text and
// polyline (PrimitivesText.cpp), sweeps (PrimitivesSweep.cpp).
//
// Every generator works in the coordinates of the creating view: x and y are the view's
// horizontal and vertical directions and z its depth, and AddVertex maps them into the model
// through CurrentTransform, which the command executor points at the creating view's transform
// for creation commands. Each generator describes its joins and polygons for the vertex indices
// about to be added (from VertexCount on) and then adds the vertices. Polygons get
// CurrentAttribute. Capacity errors and coordinates too large to store set ModelError; the
// executor rolls the command back.
//
// Generators given fewer points than a shape needs add nothing: rings need n >= 2 points, the
// sphere m >= 3 levels, grids 2 by 2 (a heightmap picture one pixel wide or high gives a single
// column or row of points, its missing extent taken as zero).
//
// How the creation commands call them (P and Q the points of the gesture, n the segment count,
// m the sphere's levels and a0 the start angle, all from the creation tool; flags come from
// CurrentFlags of the application's settings):
//   "Square   "   MakeRectangle(P.x, P.y, Q.x, Q.y, P.z, CurrentFlags + pfDoubleSided + pfKeepOrder)
//   "Cube     "   MakeBox(P.x, P.y, P.z, Q.x, Q.y, Q.z, CurrentFlags)
//   "Dot      "   model.AddVertex(P) only
//   "Liner    "   MakePolyline(the k points, closed) (k in the low byte of the tool's count word,
//                 the closed flag in its high byte)
//   "Cone     "   MakeCone((P.x, P.y), (Q.x, Q.y), P.z, Q.z, n, a0, CurrentFlags)
//   "Circle   "   MakeRing((P.x, P.y), (Q.x, Q.y), P.z, n, a0, smJoins | smPolygons,
//                          CurrentFlags + pfDoubleSided + pfKeepOrder)
//   "Cylinder "   MakeCylinder((P.x, P.y), (Q.x, Q.y), (Q.x, Q.y), P.z, Q.z, n, a0, CurrentFlags)
//   "Sphere   "   MakeSphere(P, Q, n, m, a0, CurrentFlags)
//   "Grid     "   flat / sine wave: MakeGrid(P.x, P.y, Q.x, Q.y, P.z, columns, rows, false / true,
//                 checkered, CurrentFlags + pfDoubleSided); heightmap: MakeHeightmapGrid(P.x, P.y,
//                 Q.x, Q.y, P.z, HeightmapPicture, checkered, CurrentFlags + pfDoubleSided),
//                 nothing when no picture is loaded
//   "Text     "   MakeText(P.x, P.y, P.z, the tool's text, the loaded stroke font)
//   "Rotate   "   a ring MakeRing((P.x, P.y), (Q.x, Q.y), P.z, n, a0, smJoins | smPolygons, 0) built
//                 in a temporary Model(30, 30, 30) through the view's transform, then
//                 RingCopies(main model, that ring, CurrentFlags, ConnectCopies, CopiesAxis)
//   Rotate Around panel X / Y / Z: RotateAround(model, axis, RotatedFormSegments, CurrentFlags)
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/StrokeFont.h"
#include "model/Model.h"
#include "numbers/Real.h"
#include "numbers/Real48.h"
#include "numbers/Vector3.h"
#include "records/ImageBuffer.h"

// 2 pi as a stored real.
inline constexpr Real48 FullTurn = Real48::FromBytes(0x83, 0x21, 0xA2, 0xDA, 0x0F, 0x49);

// ---- rings and solids ------------------------------------------------------------------------

// n points on the ellipse around (cx, cy) with radii (rx, ry) at depth z, the first at angle
// startAngle from +y towards +x. mode smJoins gives the joins around the ring (closed with
// pfClosed in flags), smJoins | smPolygons also its polygon cut into quads and a triangle.
void MakeRing(Model& model, Real cx, Real cy, Real rx, Real ry, Real z, uint16_t n, Real startAngle,
              uint8_t mode, uint16_t flags);
// The quad (x1, y2), (x2, y2), (x2, y1), (x1, y1) at depth z with its joins.
void MakeRectangle(Model& model, Real x1, Real y1, Real x2, Real y2, Real z, uint16_t flags);
// 8 vertices and 6 quads (and 12 joins with pfClosed); a second corner nearer than the first
// (z2 <= z1) reverses the vertex order of every face.
void MakeBox(Model& model, Real x1, Real y1, Real z1, Real x2, Real y2, Real z2, uint16_t flags);
// A ring at baseZ fanned to an apex at (cx, cy, apexZ).
void MakeCone(Model& model, Real cx, Real cy, Real rx, Real ry, Real baseZ, Real apexZ, uint16_t n,
              Real startAngle, uint16_t flags);
// Two rings, radii (rx1, ry1) at z1 and (rx2, ry2) at z2, with their caps and the side quads.
void MakeCylinder(Model& model, Real cx, Real cy, Real rx1, Real ry1, Real rx2, Real ry2, Real z1, Real z2,
                  uint16_t n, Real startAngle, uint16_t flags);
// m levels from pole to pole along the view's depth, n points per ring: 2 + (m - 2) * n vertices.
void MakeSphere(Model& model, const Vector3& centre, const Vector3& radii, uint16_t n, uint16_t m,
                Real startAngle, uint16_t flags);

// ---- grids -----------------------------------------------------------------------------------

// Joins and quads for columns * rows vertices about to follow row after row. Checkered
// alternates CurrentAttribute with SecondAttribute in both directions and leaves CurrentAttribute
// as the toggling left it.
void MakeGridFaces(Model& model, uint16_t columns, uint16_t rows, bool checkered, uint16_t flags);
// A grid over x1..x2, y1..y2 at depth z; wave raises it by 8 cos(10 i / (rows-1)) sin(10 j /
// (columns-1)).
void MakeGrid(Model& model, Real x1, Real y1, Real x2, Real y2, Real z, uint16_t columns, uint16_t rows,
              bool wave, bool checkered, uint16_t flags);
// A grid of one point per pixel of a one-byte-per-pixel picture (ikBytePerPixel), each raised by
// half its pixel value. Nothing happens without a picture or for a picture of another kind.
void MakeHeightmapGrid(Model& model, Real x1, Real y1, Real x2, Real y2, Real z, const ImageBuffer* picture,
                       bool checkered, uint16_t flags);

// ---- text and polyline -----------------------------------------------------------------------

// 3D text from the strokes of the font: every stroke point becomes a vertex, every drawn stroke
// a join and a line polygon (pfDoubleSided + pfOutline). Font units are model units; after each
// character x advances by its width. The last two records of each glyph (the end record and the
// one before it) are not used. Nothing happens without a font or text.
void MakeText(Model& model, Real x, Real y, Real z, std::string_view text, const StrokeFont* font);
// The polyline tool's k points (nothing for fewer than two): joins along them and the polygons
// through them, pfDoubleSided + pfClosed when closed, else pfDoubleSided + pfOutline.
void MakePolyline(Model& model, std::span<const Vector3> points, bool closed);

// ---- sweeps ----------------------------------------------------------------------------------

// Rotates the selected vertices (a profile, in selection order, always treated as closed) about
// the model axis (0 x, 1 y, 2 z) through the origin in `segments` steps (1 to 255), bridging each
// copy to the next and the last back to the first copy. meNoSelection without a selection.
void RotateAround(Model& model, int axis, uint16_t segments, uint16_t flags);
// Copies the selection, centred on the origin, to each vertex position of the ring model, turned
// about copiesAxis (the plane of the edit view that last handled an event) by the ring angle.
// With connect the copies are joins only, bridged one to the next (the last to the first).
// meNoSelection without a selection or when the ring has no joins.
void RingCopies(Model& model, const Model& ring, uint16_t flags, bool connect, int copiesAxis);
