// The 2D drawing primitives of the interface: bevels and frames, markers and grids, text effects
// and the selection feedback of the edit views. Each is a fixed sequence of driver slot calls in
// fixed interface colours; all of them clip through the slots. None saves or restores
// DrawColour, FillColour or the styles: the colours they set stay set afterwards.
//
// Rectangles are x1, y1, x2, y2 with x1 <= x2 and y1 <= y2 unless stated, both corners included.
// Files: PrimitivesBevels.cpp, PrimitivesMarkers.cpp (markers, grids, text), PrimitivesSelection.cpp.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/Rect.h"

// The interface colours the primitives draw with (palette indices).
inline constexpr uint8_t icShadow = 1;  // darkest shadow
inline constexpr uint8_t icDarkGrey = 2;
inline constexpr uint8_t icGrey = 3;
inline constexpr uint8_t icFace = 4;  // panel face
inline constexpr uint8_t icLightEdge = 5;
inline constexpr uint8_t icLighterGrey = 6;
inline constexpr uint8_t icWhite = 7;
inline constexpr uint8_t icHighlight = 15;  // pale highlight

// ---- bevels and frames ------------------------------------------------------------------------

// Four edges in DrawColour; the corners may come in any order; one row gives a single line.
void DrawOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// n outlines, each one pixel further in; nothing when n <= 0.
void DrawNestedOutlines(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int n);
// A raised panel: the face in FillColour, light top-left edge, shadowed bottom-right.
void DrawRaisedFace(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// FillColour := face colour, then DrawRaisedFace.
void DrawRaisedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A sunken panel: double dark edge top-left, the face in FillColour.
void DrawSunkenFace(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// FillColour := face colour, then DrawSunkenFace.
void DrawSunkenBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// An inset field: shadow top-left, light bottom-right, highlight corner pixel.
void DrawInsetFace(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The edge of a toggle, lit from the top-left when up and from the bottom-right when pressed.
void DrawToggleBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool pressed);
// A frame: inner face and light edges inside a shadow outline.
void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// DrawFrame with its inside filled in the light edge colour (FillColour stays that colour).
void DrawFilledFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A groove: a shadow line at y over a line in DrawColour at y + 1.
void DrawGroove(int16_t x1, int16_t x2, int16_t y);

// ---- markers and grids ------------------------------------------------------------------------

// An I-beam of height h at (x, y) in DrawColour.
void DrawTextCursor(int16_t x, int16_t y, int16_t h);
// A two-pixel-thick cross of arms 7 pixels long.
void DrawCrossMarker(int16_t x, int16_t y);
// Two diagonals of an 11 x 11 square centred on (x, y).
void DrawXMarker(int16_t x, int16_t y);
// columns x rows dots from (x, y) stepping by (dx, dy); nothing when either count is <= 0.
void DrawDotGrid(int16_t x, int16_t y, int16_t dx, int16_t dy, int columns, int rows);
// columns x rows cells of w x h pixels, row by row, in consecutive colours from first
// (FillColour is left one past the last cell's colour).
void DrawSwatchGrid(int16_t x, int16_t y, int16_t w, int16_t h, int columns, int rows, uint8_t first);

// ---- text -------------------------------------------------------------------------------------

// Text in the shadow colour over a light copy one pixel down and right.
void DrawEmbossedText(int16_t x, int16_t y, std::string_view s);
// Text with character k (from 1) underlined two rows below the lowest set row of its glyph, in
// DrawColour. Nothing is underlined when k <= 0, k is past the end or the glyph is blank.
void DrawTextUnderlined(int16_t x, int16_t y, std::string_view s, int k);

// ---- selection feedback -------------------------------------------------------------------------

// Turns (px, py) by theta radians about (cx, cy), truncating toward zero; theta = 0 leaves the
// point alone. Results beyond the 16-bit range are held at its ends.
void RotatePoint(int16_t& px, int16_t& py, int16_t cx, int16_t cy, double theta);
// The box grown by 8 pixels as four lines, turned by theta about (cx, cy).
void DrawRotatedOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t cx, int16_t cy, double theta);
// The selection box 8 pixels outside the rectangle with 7 x 7 handles at its corners and edge middles.
void DrawSelectionHandles(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Dotted outlines turning in steps from angle 0 toward thetaEnd - thetaStart, then the solid
// outline at thetaEnd. Called twice in XOR WriteMode the second call erases the first.
void AnimateRotatedOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t cx, int16_t cy,
                           double thetaEnd, double thetaStart, int steps, bool drawFirst);
// Dotted outlines stepping from start to end, then the handles of end.
void AnimateZoomOutline(const Rect& start, const Rect& end, int steps, bool drawFirst);
