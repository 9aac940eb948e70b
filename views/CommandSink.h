// The views' way out to the application: the command executor that carries out what a gesture
// asks for, and the gestures of the tools that the edit views run on a left-button press.
//
// The views never see the application. It installs its executor with SetCommandSink and the
// tools' gestures with SetToolGesture at start-up; tests install recording ones. Without an
// executor a command is dropped; a tool without a gesture does nothing on a press.
//
// Module-wide state (written by the two setters, read by the edit views): the installed sink and
// the gesture table. ResetViewHooks removes them all.
#pragma once

#include <array>
#include <cstdint>

#include "numbers/Transform.h"
#include "numbers/Vector3.h"
#include "views/ToolCodes.h"

class EditView;

// Commands that the views' gestures issue.
inline constexpr uint16_t cmTransformSelection = 7153;
inline constexpr uint16_t cmMoveVertex = 7154;
inline constexpr uint16_t cmBoxSelect = 7201;
inline constexpr uint16_t cmCopyByGesture = 7251;
// Sent to the root view while a button is held in an edit view, with the view as information.
inline constexpr uint16_t cmCoordinatesUpdate = 1086;
// Sent to the root view by a flat view whose window menu chose "Save Window" (201), with the
// view as information: the root saves the view's picture.
inline constexpr uint16_t cmSaveViewPicture = 203;

// The parameter record of a command from a view: the points (view coordinates in model units
// for the creation tools, a model position for a vertex move, pixel offsets from the view's
// origin for a box selection), the transform of a move, resize, rotation or copy gesture, and
// the command's number (a count or a selector).
struct ViewCommand {
    static constexpr int kMaxPoints = 32;  // the Line tool's 30 points and room to spare

    ViewCommand() { SetIdentity(transform); }

    // Appends a point; false (and nothing stored) when the record is full.
    bool AddPoint(const Vector3& p) {
        if (pointCount >= kMaxPoints) return false;
        points[pointCount++] = p;
        return true;
    }

    uint16_t code = 0;
    uint16_t number = 0;
    uint16_t pointCount = 0;
    std::array<Vector3, kMaxPoints> points{};
    Transform transform{};
};

// The command executor as the views see it.
class CommandSink {
  public:
    virtual ~CommandSink() = default;
    // Carries out command in the context of view (the edit view whose transform a creation
    // command uses, whose plane a box selection uses).
    virtual void ExecuteCommand(const ViewCommand& command, EditView& view) = 0;
};

// Installs the executor (null removes it). The sink is not owned.
void SetCommandSink(CommandSink* sink);
CommandSink* InstalledCommandSink();
// command through the installed sink, with ClipRect the whole screen meanwhile; nothing without
// one.
void IssueCommand(const ViewCommand& command, EditView& view);

// What became of a gesture.
enum GestureOutcome : uint8_t {
    goNothing = 0,  // no command
    goCommand = 1,  // the view hands command to the executor (unless both buttons are down)
    goIssued = 2,   // the gesture has already issued its command itself
};

// A tool's gesture, run by an edit view on a left-button press with ClipRect set to the view and
// DrawColour 2. It polls the mouse itself until it is done and fills command.
using ToolGesture = GestureOutcome (*)(EditView& view, uint16_t tool, ViewCommand& command);

// Sets the gesture of one tool code (6140 to 6151; other codes are ignored); null removes it.
void SetToolGesture(uint16_t tool, ToolGesture gesture);
// The gesture of a tool, or null.
ToolGesture FindToolGesture(uint16_t tool);

// No sink, no gestures.
void ResetViewHooks();
