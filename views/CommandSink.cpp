#include "views/CommandSink.h"

#include "gfx/DriverTable.h"

namespace {

CommandSink* installedSink = nullptr;
std::array<ToolGesture, kToolCount> gestures{};

}  // namespace

void SetCommandSink(CommandSink* sink) {
    installedSink = sink;
}

CommandSink* InstalledCommandSink() {
    return installedSink;
}

void IssueCommand(const ViewCommand& command, EditView& view) {
    if (installedSink == nullptr) return;
    // A gesture may issue its command while it still draws inside its view only; the command
    // redraws every view.
    const ClipScope clipScope(ScreenRect);
    installedSink->ExecuteCommand(command, view);
}

void SetToolGesture(uint16_t tool, ToolGesture gesture) {
    if (tool < kToolSelect || tool > kToolText) return;
    gestures[tool - kToolSelect] = gesture;
}

ToolGesture FindToolGesture(uint16_t tool) {
    if (tool < kToolSelect || tool > kToolText) return nullptr;
    return gestures[tool - kToolSelect];
}

void ResetViewHooks() {
    installedSink = nullptr;
    gestures.fill(nullptr);
}
