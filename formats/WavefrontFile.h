// Wavefront OBJ, the text format most 3D software reads and writes, with its MTL material file.
//
// Writing: "v X Y Z" per vertex (Y up, see formats/Interchange.h), "f" per polygon of three or
// four corners (counter-clockwise, 1-based), "l" per two-vertex polygon and per join that is no
// polygon edge, "usemtl attribute_N" where the attribute changes, "s 1" / "s off" where smooth
// shading changes, and "mtllib" naming the MTL file written beside it (the same name with
// ".mtl"), which holds one material per attribute used, coloured as the attribute shows.
//
// Reading: "v", "f" with the index forms i, i/t, i//n and i/t/n (negative ones count back from
// the last vertex), "l" as joins, "s", "usemtl" with the colours of the "mtllib" files (a
// material named attribute_N gives attribute N, any other the nearest attribute to its
// colour), comments, blank lines, "\" line continuations, LF or CR LF. Texture coordinates,
// normals, objects and groups are read past. Every face edge becomes a join once.
#pragma once

#include <string>

#include "model/Model.h"

void SaveWavefrontFile(const std::string& fileName, const Model& model);

// Replaces the model with the file (append false) or adds the file to it. A malformed statement
// refuses the file (meBadFormat, model empty); capacity and overflow errors stop the load for
// the command executor's roll-back. CurrentAttribute is left as it was.
void LoadWavefrontFile(const std::string& fileName, bool append, Model& model);

// True when the file cannot be the program's own indexed "OBJ" text (its first token after the
// name line is not a count) and its first line is a Wavefront statement or comment: such a file
// is read as Wavefront by the "OBJ" entry, which would otherwise refuse it.
bool IsPlainlyWavefront(const std::string& fileName);
