// The command executor: the course of one command (snapshot, busy pointer, the creating view's
// transform, the operation, the report of ModelError with the roll-back, the redraw and the
// reset of the module-wide state), and the notices.
#include "app/CommandExecutor.h"

#include <algorithm>
#include <vector>

#include "app/AppState.h"
#include "app/CommandExecutorTable.h"
#include "app/CommandHistory.h"
#include "formats/FileError.h"
#include "model/Model.h"
#include "numbers/Real48.h"
#include "ui/Input.h"
#include "ui/MessageBox.h"
#include "views/EditView.h"
#include "views/PerspectiveView.h"
#include "views/ViewSet.h"

namespace {

CommandExecutor installedExecutor;
uint16_t lastCommandError = 0;  // written at the end of every command, read by LastCommandError

Transform IdentityCopy() {
    Transform t;
    SetIdentity(t);
    return t;
}

// Codes whose course has steps of its own.
constexpr uint16_t kLoad = 401, kAppend = 402;
constexpr uint16_t kUndo = 7152, kClearSelection = 7155, kLastEdit = 7165;
constexpr uint16_t kSelectAll = 7200, kBoxSelect = 7201;
constexpr uint16_t kCopy = 7250, kCopyByGesture = 7251, kAddPolygon = 7252;
constexpr uint16_t kFirstSurface = 7300, kLastSurface = 7310;

bool CountsUnchanged(const Model& m) {
    return m.VertexCount == m.SavedVertexCount && m.JoinCount == m.SavedJoinCount &&
           m.PolygonCount == m.SavedPolygonCount;
}

// Draws the four views with passes, then sets DrawPasses back to everything.
void RedrawAllWith(uint8_t passes) {
    AppState.DrawPasses = passes;
    RedrawAllViews();
    AppState.DrawPasses = dpAll;
}

void RedrawPerspective() {
    if (ThePerspectiveView == nullptr) return;
    AppState.DrawPasses = dpAll;
    DrawView(ThePerspectiveView);
}

// Only what the command appended is drawn: each view takes away its cursor (and box), draws the
// new joins and nodes (the perspective view the whole model, it has no incremental pass) and puts
// the cursor and box back, so the rest of the picture stays as it is.
void DrawAdditions(uint16_t code, Model& model) {
    model.FirstNewJoin = model.SavedJoinCount;
    model.FirstNewPolygon = model.SavedPolygonCount;
    // All views project into the one ScreenPoints array, so the old vertices hold the last
    // view's projection: joins that reach back to old vertices need them all projected again.
    if (code != kAddPolygon && code != kCopyByGesture && !AppState.ConnectCopies) {
        model.FirstNewVertex = model.SavedVertexCount;
    }
    // Copy has already erased the selection box (the copies are the selection now).
    const bool copies = code == kCopy || code == kCopyByGesture;
    const uint8_t erase = copies ? dpCursor : dpCursor | dpSelectionBox;
    View* const views[] = {FlatViews[0], FlatViews[1], FlatViews[2], ThePerspectiveView};
    for (View* view : views) {
        if (view == nullptr) continue;
        AppState.DrawPasses = erase;
        DrawView(view);
        AppState.DrawPasses = dpModel | dpJoins | dpNodes;
        DrawView(view);
        AppState.DrawPasses = dpCursor | dpSelectionBox;
        DrawView(view);
    }
}

// The redraw after a command that succeeded.
void RedrawAfter(uint16_t code, Model& model) {
    if (code == kSelectAll || code == kBoxSelect) {
        // With every node shown only the box changes; otherwise the selected nodes do too.
        AppState.DrawPasses = AppState.ShowAllNodes ? dpSelectionBox : dpAll;
        RedrawAllViews();
        // The perspective view marks the selected nodes whatever ShowAllNodes says.
        if (AppState.ShowAllNodes) RedrawPerspective();
    } else if (code == kClearSelection) {
        // The box went while the selection still gave its place. The markers of the selected
        // nodes are not drawn by XOR: the flat views show them only with ShowAllNodes off, the
        // perspective view always, and there they have to be drawn over.
        AppState.DrawPasses = dpAll;
        if (!AppState.ShowAllNodes) RedrawFlatViews();
        RedrawPerspective();
    } else if ((code >= kUndo && code <= kLastEdit) || code == kLoad || code == kAppend ||
               IsHistoryCommand(code)) {
        // Fully, or after Clear with its pass 2 still set. An append is drawn whole too: the
        // file's vertices are projected afresh with the old ones in every view.
        RedrawAllViews();
    } else if (code >= kFirstSurface && code <= kLastSurface) {
        if (AppState.RenderDepth >= dmHiddenLines && ThePerspectiveView != nullptr) {
            DrawView(ThePerspectiveView);
        }
    } else if (CountsUnchanged(model)) {
        // Nothing was appended: nothing to draw.
    } else if ((code == kCopy || code == kCopyByGesture) && !AppState.ShowAllNodes) {
        // The nodes of the originals have to go.
        RedrawAllWith(dpAll);
    } else {
        DrawAdditions(code, model);
    }
}

// Turns ModelError into its notice (the roll-back of a capacity error or a coordinate too large
// has already been done by the history). boxErased: the command took the selection box away
// before it ran; when it fails, the box of the selection it leaves is drawn again.
void Report(uint16_t code, Model& model, bool boxErased) {
    const uint16_t error = ModelError;
    if (error == 0) {
        RedrawAfter(code, model);
        return;
    }
    // A failed load has emptied the model or left part of a file in it: the picture must show
    // what is there now, not the object before the load.
    if (code == kLoad || code == kAppend) {
        RedrawAllWith(dpAll);
    } else if (boxErased && model.SelectedCount > 0) {
        RedrawAllWith(dpSelectionBox);
    }
    const Notice notice = NoticeForError(error);
    if (notice.text != nullptr) ShowNotice(notice.text, notice.id);
}

void Execute(CommandRequest request, EditView& view) {
    Model& model = *view.model;
    const uint16_t code = request.code;
    request.plane = view.plane;

    // Undo exchanges the counts with the snapshot, so it must not take one.
    if (code != kUndo) model.TakeSnapshot();
    SetPointerShape(HourglassPointer);

    const bool boxErased = (code == kSelectAll || code == kBoxSelect || code == kCopy) &&
                           AppState.ShowAllNodes && model.SelectedCount > 0;
    if (boxErased) RedrawAllWith(dpSelectionBox);  // the old selection box goes
    // Shapes are built in view coordinates and land in the view's plane through the cursor.
    if (code >= kToolSquare && code <= kToolText) CurrentTransform = &view.ViewTransform;

    // ---- the undo history (app/CommandHistory.h): the state the command starts from, the
    // history commands, and the step or the roll-back before the redraw.
    BeginCommandHistory(model);
    if (!RunHistoryCommand(code, model)) RunModelOperation(request, model);
    EndCommandHistory(code, model);
    // ----

    Report(code, model, boxErased);

    lastCommandError = ModelError;
    ModelError = 0;
    ResetRealOverflow();
    model.FirstNewVertex = 0;
    model.FirstNewJoin = 0;
    model.FirstNewPolygon = 0;
    AppState.DrawPasses = dpAll;
    SetPointerShape(ArrowPointer);
    CurrentTransform = &IdentityTransform;
}

}  // namespace

Transform CopyOffset = IdentityCopy();

void ExecuteCommand(const ViewCommand& command, EditView& view) {
    CommandRequest request;
    request.code = command.code;
    request.number = command.number;
    request.record = &command;
    Execute(request, view);
}

void ExecuteCommand(uint16_t code, uint16_t number, EditView& view) {
    const ViewCommand record;
    CommandRequest request;
    request.code = code;
    request.number = number;
    request.record = &record;
    Execute(request, view);
}

void ExecuteCommand(uint16_t code, const Transform& params, uint16_t number, EditView& view) {
    ViewCommand record;
    record.transform = params;
    CommandRequest request;
    request.code = code;
    request.number = number;
    request.record = &record;
    Execute(request, view);
}

void ExecuteCommand(uint16_t code, const std::string& fileName, uint16_t format, EditView& view) {
    const ViewCommand record;
    CommandRequest request;
    request.code = code;
    request.number = format;
    request.record = &record;
    request.fileName = &fileName;
    Execute(request, view);
}

void CommandExecutor::ExecuteCommand(const ViewCommand& command, EditView& view) {
    ::ExecuteCommand(command, view);
}

uint16_t LastCommandError() {
    return lastCommandError;
}

void InstallCommandExecutor() {
    SetCommandSink(&installedExecutor);
}

void ResetExecutorState() {
    SetIdentity(CopyOffset);
    lastCommandError = 0;
}

// ---- notices -------------------------------------------------------------------------------------

Notice NoticeForError(uint16_t error) {
    switch (error) {
        case meVerticesFull:
        case meJoinsFull:
        case mePolygonsFull:
            return {kOutOfMemoryNotice, kIdOutOfMemoryNotice};
        case meNumberOverflow:
            return {kNumberOverflowNotice, kIdOutOfMemoryNotice};
        case meNoSelection:
            return {kNoSelectionNotice, kIdModelNotice};
        case meTooFewPoints:
            return {kTooFewPointsNotice, kIdModelNotice};
        case meParseError:
            return {kParseErrorNotice, kIdModelNotice};
        case meBadFormat:
            return {kBadFormatNotice, kIdFormatNotice};
        case meFileError:
            return {kFileErrorNotice, kIdModelNotice};
        default:
            return {};
    }
}

void ShowNotice(const char* text, int16_t id, uint16_t okCommand) {
    if (AppState.ViewArea == nullptr) return;
    ShowMessage(0, okCommand, text, id, *AppState.ViewArea);
}
