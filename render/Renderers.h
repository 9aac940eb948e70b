// The renderers: they draw a projected model through the driver table. Dots, joins and vertex
// markers for the flat views and the light display modes; polygons, sorted far to near, for the
// perspective view's polygon modes.
//
// The colours come from the caller (DrawColour for dots and joins) or from the polygons'
// attributes; no light source takes part.
#pragma once

#include <cstdint>

#include "model/Model.h"

// Display modes of the perspective view (its menu commands).
inline constexpr uint16_t dmDots = 130;
inline constexpr uint16_t dmLines = 131;
inline constexpr uint16_t dmHiddenLines = 132;
inline constexpr uint16_t dmByAttribute = 133;
inline constexpr uint16_t dmFlatShaded = 135;
inline constexpr uint16_t dmSmoothShaded = 136;

// The hollow 5 x 5 square drawn centred on a vertex, at (sx - 3, sy - 2).
inline constexpr uint8_t kVertexMarker[5] = {0x7C, 0x44, 0x44, 0x44, 0x7C};

// PutPixel at the screen point of every vertex from FirstNewVertex, in DrawColour.
void DrawDots(const Model& model);

// DrawLine along every join from FirstNewJoin, in DrawColour.
void DrawJoins(const Model& model);

// DrawColour := 7, then a marker at every vertex from FirstNewVertex (all) or at each selected
// vertex in selection order.
void DrawMarkers(bool all, const Model& model);

// Sorts the polygons far to near and draws the visible ones as the display mode makes of their
// flags; FillColour is restored on exit, DrawColour is not. Modes other than the four polygon
// modes draw nothing.
void DrawPolygons(uint16_t mode, Model& model);

// The perspective view's drawing of a projected model by its display mode: dmDots the dots in
// lineColour; dmLines the joins in lineColour and the selected vertices' markers; the polygon
// modes the polygons and the selected vertices' markers.
void DrawInDisplayMode(uint16_t mode, uint8_t lineColour, Model& model);
