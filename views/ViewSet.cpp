/*
 * Redraws go through the registered pointers and skip null ones, so every redraw here also works
 * with some or all views absent; a scale change redraws the flat views only.
 */
#include "views/ViewSet.h"

#include "model/Model.h"
#include "render/Projection.h"
#include "views/EditView.h"
#include "views/PerspectiveView.h"

std::array<EditView*, 3> FlatViews{};
PerspectiveView* ThePerspectiveView = nullptr;

void RedrawFlatViews() {
    for (EditView* v : FlatViews) {
        if (v != nullptr) DrawView(v);
    }
}

void RedrawAllViews() {
    RedrawFlatViews();
    if (ThePerspectiveView != nullptr) DrawView(ThePerspectiveView);
}

void SetViewScale(Real s) {
    if (!(s == Real(0))) ViewScale = s;
    RedrawFlatViews();
}

void ResetViewsState() {
    // Only forgets the pointers; the view objects are not destroyed here.
    FlatViews.fill(nullptr);
    ThePerspectiveView = nullptr;
    ResetProjectionState();
}
