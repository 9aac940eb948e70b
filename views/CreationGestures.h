// The creation tools' gestures (Square 6141 to Text 6151) and the parameter record they hand to
// the executor: the gesture's screen points turned into view coordinates (u right, v down, in
// model units) with the depth w of the view's cursor plane, so that the shape built through
// the view's transform passes through the 3D cursor.
//
//   Square, Grid, Text   rectangle  P top-left, Q bottom-right
//   Cube                 rectangle  P, Q with the depth spread by the mean of width and height
//   Dot                  click      P the raw pointer position
//   Line                 polyline   the k points; number k, plus kLineClosedFlag when closed
//   Cone, Cylinder       ring       P the centre, Q (rx, ry, .), depths w -+ (rx + ry) / 2
//   Circle, Rotate       ring       P the centre, Q (rx, ry, w)
//   Sphere               ring       P the centre, Q (rx, ry, (rx + ry) / 2)
// The ring tools add a third point whose x is the ring's start angle, and their number is the
// tool's segment count.
#pragma once

#include <cstdint>

#include "numbers/Real.h"
#include "numbers/Vector3.h"
#include "views/CommandSink.h"
#include "views/EditView.h"

inline constexpr uint16_t kLineClosedFlag = 0x100;

// The depth of the view's cursor plane: Side -x, Plan -y, Front z of CursorPosition.
Real CursorDepth(const EditView& view);
// A screen point of a gesture in view coordinates at the cursor plane's depth.
Vector3 GesturePoint(const EditView& view, int x, int y);

// The gesture of a creation tool; nothing for other codes.
GestureOutcome CreationGesture(EditView& view, uint16_t tool, ViewCommand& command);
