// The four views of the main window as one set: the three edit views by plane and the
// perspective view, with the operations that redraw them together and change the flat views'
// scale.
//
// Module-wide state: FlatViews and ThePerspectiveView are written by the views' constructors
// and destructors (a view registers itself and unregisters when destroyed), read by the redraw
// operations and by the gestures. ResetViewsState clears them and the perspective pan.
#pragma once

#include <array>

#include "numbers/Real.h"

class EditView;
class PerspectiveView;

// The edit views of planes 0 (Side), 1 (Plan) and 2 (Front); null where none exists.
extern std::array<EditView*, 3> FlatViews;
extern PerspectiveView* ThePerspectiveView;

// DrawView on the edit views of planes 0, 1, 2, then on the perspective view, with the current
// DrawPasses.
void RedrawAllViews();
// The same for the three edit views only.
void RedrawFlatViews();
// ViewScale := s unless s is 0 (refused: the scale stays); then RedrawFlatViews. A negative scale
// mirrors the flat views.
void SetViewScale(Real s);

// No views registered, the perspective pan at zero.
void ResetViewsState();
