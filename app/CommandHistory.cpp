/*
 * Brackets a model command with undo bookkeeping: the state taken before the operation is what
 * EndCommandHistory restores or records a step against, with ModelError deciding which.
 */
#include "app/CommandHistory.h"

#include "app/CommandCodes.h"
#include "model/Model.h"
#include "model/ModelHistory.h"
#include "views/CommandSink.h"

namespace {

// Commands that change the selection or write a file only: what they do becomes part of the
// current state, not a step of its own.
bool IsStep(uint16_t code) {
    return code != cmSave && code != cmClearSelection && code != cmSelectAll && code != cmBoxSelect &&
           !IsHistoryCommand(code);
}

// Other errors do not count: after one of them EndCommandHistory still records a step if the code
// is one.
bool FailedForRoom(uint16_t error) {
    return error == meVerticesFull || error == meJoinsFull || error == mePolygonsFull ||
           error == meNumberOverflow;
}

}  // namespace

bool IsHistoryCommand(uint16_t code) {
    return code == cmUndo || code == cmHistoryBack || code == cmHistoryForward;
}

void BeginCommandHistory(Model& model) {
    model.History().TakeState(model);
}

// The result tells only that code was a history command, not that the model changed.
bool RunHistoryCommand(uint16_t code, Model& model) {
    ModelHistory& history = model.History();
    switch (code) {
        case cmUndo:
            history.ReverseLastMove(model);
            return true;
        case cmHistoryBack:
            history.StepBack(model);
            return true;
        case cmHistoryForward:
            history.StepForward(model);
            return true;
        default:
            return false;
    }
}

void EndCommandHistory(uint16_t code, Model& model) {
    ModelHistory& history = model.History();
    // Tested before IsStep, so running out of room rolls back even a code that is no step, such as
    // cmSelectAll.
    if (FailedForRoom(ModelError)) {
        history.Restore(model);
    } else if (IsStep(code)) {
        history.RecordStep(model);
    }
}
