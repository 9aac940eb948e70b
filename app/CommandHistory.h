// The command executor's side of the undo history (model/ModelHistory.h): where in the course of
// a command the state is taken, recorded or rolled back, and the three history commands.
//
// Undo (Ctrl+U, the "Undo" item, cmUndo) reverses the last move through the history: after a
// command or a step forward it steps back, after a step back it steps forward again, so pressing
// it twice always gives back what was there. Step back (Alt+Backspace) and Step forward
// (Shift+Alt+Backspace) walk the history. A command that changed nothing leaves the history as it
// was; a new change after stepping back drops the steps ahead.
//
// Selections, Save and the history commands are no steps: Undo gives back the selection of the
// state it returns to.
#pragma once

#include <cstdint>

class Model;

// True for cmUndo, cmHistoryBack and cmHistoryForward.
bool IsHistoryCommand(uint16_t code);

// Before the operation: the model as it is now is the state the command starts from.
void BeginCommandHistory(Model& model);

// Runs a history command (true), or does nothing for other codes (false).
bool RunHistoryCommand(uint16_t code, Model& model);

// After the operation, with ModelError still set: a capacity error or a coordinate too large
// puts the model back exactly as it was before the command; otherwise what the command changed
// becomes a step (for the codes that are steps).
void EndCommandHistory(uint16_t code, Model& model);
