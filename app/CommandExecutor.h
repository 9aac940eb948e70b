// The command executor: the one way by which every command that changes the model is carried
// out (creation, selection, editing, loading and saving). ExecuteCommand takes the undo
// snapshot and the state for the undo history (app/CommandHistory.h), points CurrentTransform at
// the creating view's transform for the creation tools, runs the model operation or the file
// reader or writer, records what it changed as a step of the history (or puts the model back
// exactly when a capacity was reached or a coordinate could not be stored), turns ModelError into
// a "System message" notice and redraws the four views as much as the command needs, only adding
// what is new where a command only appended.
//
// Files: CommandExecutor.cpp (the command's course, the notices, the redraw),
// CommandExecutorTable.cpp (the operation of each code), CommandHistory.cpp (Undo, the steps
// back and forward, and where the history is taken and recorded).
//
// Wiring: at start-up, once AppState.ViewArea is set, the application calls
// InstallCommandExecutor(), which makes the executor the views' command sink (views/CommandSink.h),
// so the gestures of the edit views reach it. Notices go into AppState.ViewArea (none while it is
// null); the views redrawn are those registered in views/ViewSet.h.
//
// Module-wide state: CopyOffset (written by Copy, read by the main window, which hands it back as
// the parameter of the next Copy). ResetExecutorState puts it back to the identity.
#pragma once

#include <cstdint>
#include <string>

#include "numbers/Transform.h"
#include "views/CommandSink.h"

class EditView;

// The translation of the last Copy (identity at start): along the normal of the first fully
// selected face, or (5, 5, 5).
extern Transform CopyOffset;

// A command from a view (a gesture) or an option panel: the code, the number and the points and
// transform of the record. The creation tools 6141 to 6151 give the gesture's points P and Q in
// view coordinates (the Line tool its k points, number k plus 0x100 when closed) and the
// segment count as number; the ring tools may give their start angle as the x of a third point
// (0 without one). 7153 and 7251 give the gesture's transform, 7154 the vertex's new position
// as the first point and its index as number, 7201 the box's two corners in pixels from the
// view's origin as the x and y of the first two points.
void ExecuteCommand(const ViewCommand& command, EditView& view);

// A command without parameters (the menus' model commands 7152 to 7310), number as given (0).
void ExecuteCommand(uint16_t code, uint16_t number, EditView& view);

// A command with a transform: Copy (7250, the main window passes CopyOffset and CopiesCount;
// the executor computes the offset afresh and steps by it), 7251 and 7153.
void ExecuteCommand(uint16_t code, const Transform& params, uint16_t number, EditView& view);

// The file commands: 400 writes the model to fileName in format (the format codes of
// formats/FormatDispatch.h), 401 loads it into the emptied model, 402 appends it.
void ExecuteCommand(uint16_t code, const std::string& fileName, uint16_t format, EditView& view);

// The ModelError the last command ended with (0 when it succeeded), read by the main window's
// file commands to tell whether a file was loaded or saved.
uint16_t LastCommandError();

// The executor as the views' command sink.
class CommandExecutor final : public CommandSink {
  public:
    void ExecuteCommand(const ViewCommand& command, EditView& view) override;
};

// Makes the executor the views' command sink (SetCommandSink).
void InstallCommandExecutor();

// CopyOffset := identity.
void ResetExecutorState();

// ---- notices -------------------------------------------------------------------------------------

// The texts and window ids of the executor's notices.
inline constexpr char kOutOfMemoryNotice[] = "Sorry, object too large: out of memory.";
inline constexpr char kNumberOverflowNotice[] = "Sorry, a coordinate is too large.";
inline constexpr char kNoSelectionNotice[] = "Select some points using the select tool (the arrow).";
inline constexpr char kTooFewPointsNotice[] = "You must select two or more points.";
inline constexpr char kParseErrorNotice[] = "Parse Error in 3d file.";
inline constexpr char kBadFormatNotice[] = "The file format is not understood.";
inline constexpr char kFileErrorNotice[] = "Error in file.";
inline constexpr char kEmptyTextNotice[] =
    "You must enter a text string in the grey box at the top of the screen.";

inline constexpr int16_t kIdOutOfMemoryNotice = 423;  // also the coordinate overflow
inline constexpr int16_t kIdTextNotice = 424;
inline constexpr int16_t kIdModelNotice = 425;  // selection, merge, parse and file errors
inline constexpr int16_t kIdFormatNotice = 15;

// The notice for a ModelError value: its text and id, or a null text for 0 and unknown values.
struct Notice {
    const char* text = nullptr;
    int16_t id = -1;
};
Notice NoticeForError(uint16_t error);

// Shows an information notice in AppState.ViewArea ("Ok" sends okCommand, or nothing for 0);
// nothing while there is no ViewArea.
void ShowNotice(const char* text, int16_t id, uint16_t okCommand = 0);
