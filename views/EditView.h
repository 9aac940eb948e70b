// EditView: one of the three flat views of the model (Side, Plan, Front). It shows two model
// axes, maps mouse positions to model coordinates and back, draws its picture in the layers that
// DrawPasses selects, places the 3D cursor with the right button, pans and zooms with Shift
// (and Ctrl) and hands a left-button press to the gesture of the current tool.
//
// Files: EditView.cpp (construction, mapping, drawing), EditViewEvents.cpp (HandleEvent).
//
// The view's origin on the screen is ox = x1 + HalfWidth - scrollX, oy = y1 + HalfHeight -
// scrollY, so with zero scroll the model origin is at the view's centre; a model point is drawn
// at (ox + round(a * ViewScale), oy + round(b * ViewScale)) for its two plane coordinates (a, b).
#pragma once

#include <cstdint>

#include "model/Model.h"
#include "numbers/Transform.h"
#include "ui/Scroller.h"
#include "views/EditSettings.h"

// Colours of the views' pictures (palette indices).
inline constexpr uint8_t kViewBackgroundColour = 8;
inline constexpr uint8_t kGridDotColour = 15;
inline constexpr uint8_t kOriginMarkColour = 14;
inline constexpr uint8_t kJoinColour = 10;
inline constexpr uint8_t kXorLayerColour = 6;  // cursor and selection box, by XOR
inline constexpr uint8_t kGestureColour = 2;

// Both view kinds scroll within these limits and start at scroll position (0, 0).
inline constexpr Rect kViewScrollLimits{-1000, -1000, 1000, 1000};

// A position on the screen in pixels (wide, so that far model points do not wrap).
struct ScreenPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// A box on the screen, corners as they came from the two projected points (not sorted).
struct ScreenBox {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class EditView : public Scroller {
  public:
    // plane: 0 Side, 1 Plan, 2 Front (kPlaneZY, kPlaneXZ, kPlaneXY). The view registers itself as
    // the flat view of its plane (views/ViewSet.h) until it is destroyed.
    EditView(uint8_t plane, Model& model);
    ~EditView() override;

    void Draw() override;
    void HandleEvent(Event& event) override;

    // The view origin on the screen.
    int32_t OriginX() const;
    int32_t OriginY() const;

    uint8_t plane;
    Transform ViewTransform;  // view coordinates (u right, v down, w depth) to model coordinates
    Model* model;

  private:
    void DrawBackground(int32_t ox, int32_t oy);
    void DrawSelectionBox(int32_t ox, int32_t oy);
    void DrawCursor(int32_t ox, int32_t oy);

    void HandleButtons(const Event& event, uint16_t tool);
    void RunToolGesture(uint16_t tool);
    void PlaceCursor();
    void PanOrZoom();

    bool placed_ = false;  // a cursor placement has been made; its raw pointer position below
    int16_t placedX_ = 0, placedY_ = 0;
};

// The ViewTransform of a plane: Side (u, v, w) -> (-w, v, u), Plan -> (u, -w, v), Front the
// identity.
void BuildViewTransform(uint8_t plane, Transform& t);

// Pixel offsets of a screen point from the view origin, (x - ox, y - oy).
ViewPoint ScreenToView(int x, int y, const EditView& view);
// The inverse: (pu + ox, pv + oy).
ScreenPosition ViewToScreen(const ViewPoint& p, const EditView& view);
// The model point at pixel offsets (pu, pv) in the view: source with the view's two plane
// coordinates replaced by pu / ViewScale and pv / ViewScale.
Vector3 ViewPointToModel(const EditView& view, int32_t pu, int32_t pv, const Vector3& source);
// A model point's place on the screen of the view.
ScreenPosition ModelToScreen(const Vector3& p, const EditView& view);
// SelectionMin and SelectionMax of the view's model on the screen.
ScreenBox SelectionBoxOnScreen(const EditView& view);

// The grid's pixel steps at the current ViewScale: round(GridSpacing * ViewScale), at least 1.
struct GridSteps {
    int16_t x = 1;
    int16_t y = 1;
};
GridSteps CurrentGridSteps();
// Gives the mouse's snap grid the grid's steps and the origin of the view's grid dots, so that
// snapped positions fall on the dots.
void SetSnapGridFor(const EditView& view);

// A screen coordinate held within the range the projection keeps its points in.
int16_t ClampToScreenRange(int64_t v);
