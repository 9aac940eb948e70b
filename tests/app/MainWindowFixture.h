// The main window built on a headless 640 x 480 screen, with a log of the commands that reach
// it, for the tests of its commands, keys and dialogs.
#pragma once

#include <memory>
#include <vector>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "app/MainWindow.h"
#include "app/Screen.h"
#include "host/BuildConfig.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "views/ViewSet.h"

// The main window with a log of every command that reaches it.
class RecordingMainWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    void HandleEvent(Event& event) override {
        if (event.what == evCommand) commands.push_back(event.command);
        MainWindow::HandleEvent(event);
    }
    std::vector<uint16_t> commands;
};

template <class T>
inline std::vector<T*> ChildrenOf(const Group& group) {
    std::vector<T*> found;
    for (View* v = group.First(); v != nullptr; v = v->Next()) {
        if (auto* t = dynamic_cast<T*>(v)) found.push_back(t);
    }
    return found;
}

inline View* ChildWithId(const Group& group, int16_t id) {
    for (View* v = group.First(); v != nullptr; v = v->Next()) {
        if (v->id == id) return v;
    }
    return nullptr;
}

class MainWindowTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();  // every module reset, the screen and the font up
        AddKeyCaps();
        AppState.Model =
            std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
        window = std::make_unique<RecordingMainWindow>(ScreenRect, *AppState.Model);
        AppState.ViewArea = window->viewArea;
        InstallCommandExecutor();
        SetRoot(window.get());
        DrawView(window.get());
    }
    void TearDown() override {
        ResetToolkitState();
        ResetViewHooks();
        ResetExecutorState();
        AppState.ViewArea = nullptr;
        window.reset();
        ResetAppState();
        ResetViewsState();
        ResetModelState();
        ScreenTest::TearDown();
    }

    void Send(uint16_t command) {
        DispatchScope scope;
        SendCommand(command, window.get(), nullptr, nullptr);
    }
    Group& Area() { return *window->viewArea; }

    std::unique_ptr<RecordingMainWindow> window;
};
