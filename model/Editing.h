// Editing operations on the model: selecting by rectangle or by connected surface, copying (with
// optional extrusion), deleting, merging, mirroring, subdividing and triangulating quads,
// splitting quads at a selected corner, flipping normals, adding a polygon through the selected
// points and setting the attribute or surface flags of the selected polygons.
//
// Sections: selection (EditingSelection.cpp), copying (EditingCopy.cpp), deleting and merging
// (EditingDelete.cpp), polygon operations (EditingPolygons.cpp).
//
// Every operation works on the given model and reports through ModelError; none shows a message.
// The command executor takes the undo snapshot before each, turns the error into a message box
// and rolls the counts back on 1 to 3 and meNumberOverflow. A "selected polygon" below is one
// whose pfAllSelected flag is set, as last computed by UpdatePolygonSelection.
//
// QuadDivide, Triangulate and SplitAtSelection change existing records as well as appending new
// ones. When one of them runs out of capacity (or a new coordinate cannot be stored) it puts the
// joins and polygons back as they were before it started, so that the executor's roll-back of
// the counts leaves the object exactly as it was instead of with records that name vertices the
// roll-back removed.
#pragma once

#include <cstdint>

#include "model/Model.h"
#include "numbers/Transform.h"
#include "numbers/Vector3.h"

// Modes of RectSelect (from the keys held: none replace, Alt add, Ctrl intersect).
inline constexpr int rsReplace = 0;
inline constexpr int rsAdd = 1;
inline constexpr int rsIntersect = 3;

// Parts of CopySelection.
inline constexpr uint8_t cpJoins = 0x01;
inline constexpr uint8_t cpPolygons = 0x02;

// Parts of DeleteSelection, combined: "Delete" uses all three, Backspace the polygons only and
// Ctrl+Backspace the joins only.
inline constexpr uint8_t dsVertices = 0x01;
inline constexpr uint8_t dsJoins = 0x02;
inline constexpr uint8_t dsPolygons = 0x04;
inline constexpr uint8_t dsAll = dsVertices | dsJoins | dsPolygons;

// Modes of SetPolygonFlags.
inline constexpr int fmClear = 0;
inline constexpr int fmSet = 1;
inline constexpr int fmAssign = 2;

// Axes of MirrorSelection.
inline constexpr int kAxisX = 0;
inline constexpr int kAxisY = 1;
inline constexpr int kAxisZ = 2;

// ---- selection -------------------------------------------------------------------------------

// Selects the vertices whose flat-view projection (ProjectToView) lies inside x1..x2, y1..y2
// (both corners inclusive): rsReplace makes the selection exactly those, rsAdd adds them,
// rsIntersect keeps only the selected ones inside. The selection list is rebuilt in ascending
// order, then the selection box and the polygon selection flags are recomputed.
void RectSelect(Model& model, int plane, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int mode);

// Clears the selection, then, for each vertex inside the rectangle that is not yet selected,
// floods from the lowest-numbered polygon using it: the selection becomes every polygon reached
// through shared vertices. Vertices of no polygon are not selected. pfPartSelected is not
// recomputed.
void SelectConnected(Model& model, int plane, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Selects every not yet selected polygon sharing a vertex with polygon p (p itself included when
// it is not selected), then floods from each of them in turn. Runs on a work list of its own, so
// a surface of any size never deepens the call stack.
void Flood(Model& model, uint16_t p);

// ---- copying ---------------------------------------------------------------------------------

// Appends copies of the selected vertices (through CurrentTransform) and, with cpJoins, of the
// joins between them and, with cpPolygons, of the selected polygons (triangles and quads in the
// same vertex order, lines reversed). With connect the originals are first joined to their
// copies and every join between two selected vertices gets a side quad (an extrusion). With move
// the copies become the selection in the same order. meNoSelection without a selection.
void CopySelection(Model& model, uint8_t parts, bool connect, bool move);

// The bridging step of CopySelection with connect: a join from each copy-to-be (VertexCount + k)
// to Selection[k], and a side quad without surface flags for every join between two selected
// vertices.
void BridgeToCopies(Model& model);

// The Copy command: for each of `copies` copies, CopySelection (joins only when connecting and
// not the last copy, else joins and polygons; connect; move), then TransformSelection(step), so
// each copy lies one step beyond the previous one. With connect the copies form an extruded
// band, and the faces selected at the start are copied onto the last copy as the band's far cap.
// Stops at the first error.
void CopySelectionRepeated(Model& model, uint16_t copies, bool connect, const Transform& step);

// ---- deleting and merging --------------------------------------------------------------------

// Removes, by the parts given: with dsJoins the joins with a selected end (both ends selected
// without dsVertices); with dsPolygons the polygons touching the selection (the selected ones
// without dsVertices); with dsVertices the selected vertices, renumbering every reference, and
// the selection is emptied. meNoSelection without a selection.
void DeleteSelection(Model& model, uint8_t parts);

// One vertex slot of a polygon during a merge: a two-vertex polygon is not changed here (the
// merge handles lines itself); a slot already holding target stays; when target already occurs
// in the polygon the slot is removed (the later slots move down); otherwise the slot := target.
// True when the slot was removed.
bool ReplaceVertex(ModelPolygon& polygon, int slot, uint16_t target);

// Merges the selected vertices into the first one selected, which keeps its position: joins and
// polygons are redirected to it, polygons that collapse below three vertices are removed, and the
// other merged vertices are deleted. Line polygons are redirected like joins and removed only
// when both their ends end on the merged point. meTooFewPoints with fewer than two selected.
void MergeSelection(Model& model);

// ---- polygon operations ----------------------------------------------------------------------

// Reflects the selected vertices on one axis within their own selection box, then flips the
// normals of the selection so its faces still point outwards. meNoSelection without a selection.
void MirrorSelection(Model& model, int axis);

// Divides every selected quad into four through its centre and edge midpoints, replacing the
// joins along its edges. meNoSelection when the model has no polygons.
void QuadDivide(Model& model);

// Cuts every selected quad (a, b, c, d) into the triangles (a, b, d) and (b, c, d) with a join
// b-d. meNoSelection when the model has no polygons.
void Triangulate(Model& model);

// Cuts every quad with a selected vertex along the diagonal through its first selected corner.
// meNoSelection without polygons or with a selection other than one or two points.
void SplitAtSelection(Model& model);

// Reverses every selected polygon's vertex order and swaps the ends of every join between two
// selected vertices. meNoSelection without a selection.
void FlipNormals(Model& model);

// Joins and polygons through the selected vertices in selection order (the Polygons "Add"
// command) with currentFlags + pfDoubleSided + pfKeepOrder. meNoSelection without a selection,
// meTooFewPoints with a single selected vertex.
void AddPolygonFromSelection(Model& model, uint16_t currentFlags);

// The attribute of every selected polygon := attribute. meNoSelection without a selection.
void SetPolygonAttribute(Model& model, uint8_t attribute);

// The surface flags of every selected polygon: fmClear removes bits, fmSet adds them, fmAssign
// makes them the flags; pfAllSelected and pfPartSelected keep their values. meNoSelection without
// a selection.
void SetPolygonFlags(Model& model, uint16_t bits, int mode);

// Vertex i's position := p exactly (not through CurrentTransform), then the selection box is
// recomputed. An index beyond the vertex count does nothing.
void SetVertexPosition(Model& model, uint16_t vertex, const Vector3& position);
