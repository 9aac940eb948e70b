// PerspectiveView: the model turned by its ViewMatrix and drawn in perspective, in the display
// mode RenderDepth. The mouse moves (left button), pushes (right) and turns (both) the object;
// keys and commands turn it by RotationStep, reset it, frame the whole object and choose the
// display mode. The eye starts, and goes back on a reset, where the view shows the object at the
// flat views' scale.
//
// Two small models of its own carry the XOR layers: a box around the selection and the 3D
// cursor's three axes, each projected with a copy of the main model's ViewMatrix.
#pragma once

#include <cstdint>
#include <string>

#include "model/Model.h"
#include "numbers/Vector3.h"
#include "ui/Scroller.h"

// Commands of the perspective view.
inline constexpr uint16_t cmResetRotation = 200;
inline constexpr uint16_t cmAddRotation = 202;  // information: a RotationSender
inline constexpr uint16_t cmRedrawPerspective = 328;
// Keeps the turn and moves the object so that all of it is in the view (the "w" key).
inline constexpr uint16_t cmFrameObject = 203;

// A view that sends cmAddRotation (the rotation panel) carries the rotation to add, in radians.
class RotationSender {
  public:
    virtual ~RotationSender() = default;
    virtual Vector3 RotationToAdd() const = 0;
};

// The cursor model's six vertices: seven units along each axis either way.
inline constexpr int kCursorArm = 7;
// The selection box is drawn this far outside the selection, in model units.
inline constexpr int kSelectionBoxMargin = 3;

class PerspectiveView : public Scroller {
  public:
    // Registers itself as the perspective view (views/ViewSet.h) until it is destroyed. Builds
    // the two small models with CurrentAttribute 6 and leaves CurrentAttribute at 5.
    explicit PerspectiveView(Model& model);
    ~PerspectiveView() override;

    void Draw() override;
    void HandleEvent(Event& event) override;
    // The perspective pan offset's x and y := (x, y), then the Scroller's ScrollTo.
    void ScrollTo(int x, int y) override;

    // RotationAngles += angles, then the rotation is rebuilt.
    void AddRotation(const Vector3& angles);
    // ViewMatrix := identity with the eye EyeDistance() in front of the origin (copied into the
    // small models), RotationAngles := 0. The constructor starts the view this way.
    void ResetRotation();
    // Keeps the rotation and sets the translation so that the bounding sphere of every vertex
    // lies, centred, inside the view with a margin; the pan offset is allowed for. With no
    // vertices, the origin is placed as ResetRotation places it.
    void FrameObject();
    // The depth at which the perspective view shows the plane through the origin at the flat
    // views' ViewScale: the focal factor divided by the scale.
    static Real48 EyeDistance();
    // ViewMatrix's rotation := BuildRotation(RotationAngles), its translation kept; the matrix is
    // copied into the small models.
    void RebuildRotation();

    // The text drawn at the view's top-left: "Rotation:" and the three angles.
    std::string RotationText() const;

    Vector3 RotationAngles;
    Model* model;
    Model SelectionBoxModel{8, 12, 6};
    Model CursorModel{6, 3, 0};

  private:
    void CopyViewMatrix();
    bool HandleKey();
    bool HandleCommand(const Event& event);
    void TrackMouse();
    void DrawSelectionBox(int16_t cx, int16_t cy);
    void DrawCursor(int16_t cx, int16_t cy);

    // Which corner of the selection box each vertex of SelectionBoxModel is: bit 0 the maximum
    // x, bit 1 y, bit 2 z.
    uint8_t boxCorners_[8] = {};
};
