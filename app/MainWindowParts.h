// The smaller parts of the main window: the view area that holds the view windows and every
// dialog, the rotation panel of the perspective view and the box that shows the cursor's model
// coordinates.
#pragma once

#include "numbers/Vector3.h"
#include "ui/Group.h"
#include "views/PerspectiveView.h"

// The group in which the view windows and the dialogs live.
//
// A command that one of its children sends to it (a message box answering) goes on to the main
// window, which acts on the answers; any other command it receives goes to the child in front,
// so that a command sent to the view area reaches the window on top.
class ViewAreaGroup : public Group {
  public:
    explicit ViewAreaGroup(const Rect& bounds);
    void HandleEvent(Event& event) override;
};

// Three buttons that turn the perspective view about x, y or z by RotationStep degrees, and the
// spinner that sets RotationStep. The panel can be dragged by its buttons' command 3.
class RotationPanel : public Group, public RotationSender {
  public:
    // perspectiveView may be null (nothing is turned then).
    RotationPanel(const Rect& bounds, int16_t* rotationStep, View* perspectiveView);
    void HandleEvent(Event& event) override;
    Vector3 RotationToAdd() const override { return pending_; }

    View* perspectiveView;

  private:
    int16_t* rotationStep_;
    Vector3 pending_{};
};

// The cursor's model coordinates, one per line with one decimal.
class CoordinatesBox : public View {
  public:
    CoordinatesBox(const Rect& bounds, const Vector3& value);
    void Draw() override;

    Vector3 value;
};
