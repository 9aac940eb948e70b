/*
 * Routes commands through the view area and turns button presses into rotations. In both groups
 * the base class handles an event first, and what is still a command afterwards is passed up,
 * passed down or used up. A rotation is stored before it is announced, so that it can be fetched
 * from the sender through RotationToAdd. The coordinates box shows the vector it holds.
 */
#include "app/MainWindowParts.h"

#include <memory>

#include "app/CommandCodes.h"
#include "app/MainLayout.h"
#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "numbers/NumberText.h"
#include "ui/Button.h"
#include "ui/EventLoop.h"
#include "ui/Frame.h"
#include "ui/Spinner.h"

ViewAreaGroup::ViewAreaGroup(const Rect& bounds) : Group(bounds) {
    options |= ofAllKeys;
}

void ViewAreaGroup::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what != evCommand) return;
    // A box's answer names the box as its sender. Handing it back to the front child, which is
    // that box until it has closed, would have the box answer again without end.
    if (event.info != nullptr && event.info->Owner() == this) {
        if (Owner() != nullptr) Owner()->HandleEvent(event);
        return;
    }
    if (First() != nullptr) First()->HandleEvent(event);
}

RotationPanel::RotationPanel(const Rect& bounds, int16_t* rotationStep, View* perspectiveView)
    : Group(bounds), perspectiveView(perspectiveView), rotationStep_(rotationStep) {
    options |= ofTiled | ofTopSelect;
    const RotationPanelLayout layout = ComputeRotationPanelLayout(bounds);
    Insert(*this, std::make_unique<Frame>(bounds.x1, bounds.y1, bounds.x2, bounds.y2, 3));
    const char* titles[3] = {"X Rot", "Y Rot", "Z Rot"};
    for (int i = 0; i < 3; ++i) {
        const Rect& b = layout.buttons[i];
        // cmRotateX, cmRotateY and cmRotateZ must be consecutive and in the order of the titles:
        // this sum and the component index in HandleEvent both rely on it.
        Insert(*this, std::make_unique<TextButton>(b.x1, b.y1, Width(b), Height(b), 4, 0, bkRelease, 0,
                                                   static_cast<uint16_t>(cmRotateX + i), titles[i]));
    }
    const Rect& s = layout.spinner;
    // The spinner gets the same pointer that HandleEvent reads, so a new step applies from the
    // next button press on.
    Insert(*this, std::make_unique<Spinner>(s.x1, s.y1, Width(s), Height(s), 8, -64, 64, rotationStep));
}

void RotationPanel::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what != evCommand) return;
    const uint16_t command = event.command;
    if (command == cmDragTitle) {
        DragWithinOwner(this);
        event.what = 0;
    } else if (command >= cmRotateX && command <= cmRotateZ) {
        event.what = 0;
        // The view adds RotationStep / 180 radians about the chosen axis.
        const Real48 step(static_cast<long double>(*rotationStep_));
        Real angle = step;
        angle /= 180;
        // Cleared first, so that a turn about one axis does not carry over the previous one: a
        // step of 45 with cmRotateY puts 45 / 180 = 0.25 in y alone.
        pending_ = Vector3{};
        Real48* components[3] = {&pending_.x, &pending_.y, &pending_.z};
        *components[command - cmRotateX] = Real48(angle);
        SendCommand(cmAddRotation, perspectiveView, this, this);
    }
}

CoordinatesBox::CoordinatesBox(const Rect& bounds, const Vector3& value) : View(bounds), value(value) {}

void CoordinatesBox::Draw() {
    const Rect& b = bounds;
    DrawFilledFrame(b.x1, b.y1, b.x2, b.y2);
    DrawColour = 1;
    const Real48* components[3] = {&value.x, &value.y, &value.z};
    for (int i = 0; i < 3; ++i) {
        const std::string text = RealToText(*components[i], 1, 1);
        // The rows are 12 pixels apart, at offsets 2, 14 and 26 from the top of the box.
        Driver.DrawText(static_cast<int16_t>(b.x1 + 2), static_cast<int16_t>(b.y1 + 2 + 12 * i), text);
    }
}
