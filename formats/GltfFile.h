// glTF 2.0: the exchange format of today's tools (Blender, game engines, web viewers).
//
// Axes. glTF is right-handed with Y up and +Z towards the viewer of the front view, and its
// front faces run counter-clockwise. The model is right-handed too, with y growing downward and
// the Front view looking along +z, and its front faces run clockwise on the screen. So a model
// point (x, y, z) is the glTF point (x, -y, -z) (a half turn about x) and every polygon's
// corners are written in reverse order: what stands upright in the Front view stands upright
// and faces the camera in a glTF viewer's front view.
//
// The writer makes one mesh with one primitive per material: a material per attribute and set
// of surface flags in use (its colour the palette entry the attribute shows, made linear;
// doubleSided from pfDoubleSided), triangles for the polygons (a quad as two triangles), lines
// for the two-vertex polygons, a line primitive without material for the joins that are no
// polygon's edge and a point primitive for the vertices nothing uses. Flat polygons get their
// face normal at each corner, smooth ones the average of the smooth faces around each vertex.
// Each material names its attribute and flags in its extras, so our own files come back with
// them exactly.
//
// The reader takes the triangles (lists, strips and fans), lines and points of every mesh
// primitive of the scene, placed by their node transforms, from a .glb or from a .gltf with its
// buffers embedded (data: URIs) or beside it (a relative name, never one that leaves the
// directory). Identical positions become one vertex; every polygon edge becomes one join.
#pragma once

#include <string>

#include "model/Model.h"

// Writes a binary .glb, or a .gltf with its buffer embedded when the name ends in ".gltf".
// A file that cannot be written sets meFileError and leaves the old one untouched.
void SaveGltfFile(const std::string& fileName, const Model& model);

// Replaces the model with the file's contents or (append) adds to them. A file that is not glTF
// 2.0, is damaged or needs what this reader does not do (sparse accessors, compression or any
// other required extension) is refused (meBadFormat, the model emptied); a file or neighbouring
// buffer that cannot be opened sets meFileError and changes nothing; a model that cannot hold
// it stops with the capacity error (meVerticesFull, meJoinsFull, mePolygonsFull) or
// meNumberOverflow, for the command executor's roll-back. CurrentAttribute is left as it was.
void LoadGltfFile(const std::string& fileName, bool append, Model& model);
