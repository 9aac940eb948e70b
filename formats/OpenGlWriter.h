// "OPENGL": the model as immediate-mode OpenGL calls for the body of a drawing function. Left out
// of vorlin-lite (build::kHasCodeExporters).
//
//   //opengl exporter v0.1
//   glBegin(GL_TRIANGLES); / glBegin(GL_QUADS); / glBegin(GL_LINES);   when the vertex count
//                                                   changes (0 before the first polygon)
//     glColor3f(r f,g f,b f);                       when the attribute changes (0 before)
//     glNormal3f(x f,y f,z f);                      the unit normal of the first three vertices
//     glVertex3f(x f,y f,z f);                      per vertex slot
//   glEnd();                                        when the next polygon's count differs or at
//                                                   the last one
//
// Two-vertex polygons are drawn as GL_LINES, without a normal.
#pragma once

#include <string>

#include "model/Model.h"

// Sorts the model's polygons by attribute (they stay sorted) and writes the file. Colours are
// the palette's (GetColour of the attribute).
void SaveOpenGLFile(const std::string& fileName, Model& model);
