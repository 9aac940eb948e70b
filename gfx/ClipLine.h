// Clipping shared by both drivers: the line clipper of DrawLine, the run clipper of DrawHLine and
// DrawVLine, and the rectangle a slot may really touch.
#pragma once

#include <cstdint>

#include "records/Rect.h"

// Moves the end points of a line onto ClipRect (outcodes, edges tried in the order bottom, top,
// right, left, the new coordinate truncated toward zero). False when no part is visible.
bool ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);
// The same against any clip rectangle, on 32-bit coordinates.
bool ClipLine(const Rect& clip, int& x1, int& y1, int& x2, int& y2);

// ClipRect cut to the screen of the installed mode, so a clip rectangle set beyond the screen
// can never reach outside the framebuffer. False when nothing can be drawn (no mode, or a clip
// rectangle that misses the screen).
bool DrawableClip(Rect& clip);

// A horizontal run x1..x2 (either order) on row y, or a vertical run y1..y2 on column x, cut to
// the drawable clip into first..last. False when the row or column, or the whole run, lies
// outside.
bool ClipHorizontalRun(int16_t x1, int16_t x2, int16_t y, int& first, int& last);
bool ClipVerticalRun(int16_t x, int16_t y1, int16_t y2, int& first, int& last);
