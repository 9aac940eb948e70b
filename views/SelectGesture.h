// The Select tool's gestures in an edit view: dragging one vertex, moving or resizing the
// selection by the handles of its box, rotating it about the 3D cursor by dragging around the
// box, and drawing a box that selects vertices. Holding the right button as well at the end of
// a move, resize or rotation makes copies instead.
//
// The hit tests, the edge arithmetic and the transforms are pure functions, so that they can be
// tested without a mouse.
#pragma once

#include <cstdint>

#include "numbers/Transform.h"
#include "views/CommandSink.h"
#include "views/EditView.h"

// Edge bits of a move/resize drag.
inline constexpr uint8_t ebRight = 1;
inline constexpr uint8_t ebBottom = 2;
inline constexpr uint8_t ebLeft = 4;
inline constexpr uint8_t ebTop = 8;
inline constexpr uint8_t ebMove = ebRight | ebBottom | ebLeft | ebTop;

// The joined vertices a vertex drag draws lines to: the scan of the joins stops once more than
// this many are recorded.
inline constexpr int kMaxJoinedVertices = 29;

// The edges that the handle under (x, y) moves, in the order of the handles (four corners, four
// edge middles, then the box grown by 8 pixels as a move); 0 when (x, y) hits none.
uint8_t HandleAt(const ScreenBox& box, int x, int y);
// True when (x, y) lies in the box grown by 8 pixels on every side.
bool InGrownBox(const ScreenBox& box, int x, int y);
// The working box after a snapped movement (dx, dy): each edge whose bit is set follows the
// movement; with symmetric (the left Shift key) the opposite edge moves the other way.
void MoveEdges(ScreenBox& box, uint8_t edges, int dx, int dy, bool symmetric);

// The transform that takes the selection onto the screen box newBox of view: a translation for a
// move, the scale-and-shift of the box otherwise. The depth coordinate stays.
Transform MoveResizeTransform(const EditView& view, const ScreenBox& newBox, uint8_t edges);
// The rotation by angle about the 3D cursor in view's plane (the Front view turns the other way
// about z, so that dragging to the right turns clockwise on the screen).
Transform RotationTransform(const EditView& view, Real angle);
// T spread over copies steps: I + (T - I) / copies.
Transform SpreadOverCopies(const Transform& t, int copies);

// The Select tool's gesture (6140), for SetToolGesture.
GestureOutcome SelectGesture(EditView& view, uint16_t tool, ViewCommand& command);
// Installs the tools' gestures: the Select tool's and the creation tools'.
void InstallViewGestures();
