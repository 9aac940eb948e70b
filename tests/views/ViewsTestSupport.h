// Shared pieces of the view tests: a 640 x 480 headless screen with the interface colours and
// font (the toolkit's ScreenTest), the settings, the model state and the views' registry at
// their start-up values, one small model, a root group that logs commands, and a recording
// command sink.
#pragma once

#include <memory>
#include <vector>

#include "app/AppState.h"
#include "model/Model.h"
#include "render/Projection.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "views/CommandSink.h"
#include "views/EditView.h"
#include "views/PerspectiveView.h"
#include "views/ViewSet.h"

// Records every command the views hand to the executor.
class RecordingSink : public CommandSink {
  public:
    void ExecuteCommand(const ViewCommand& command, EditView& view) override {
        commands.push_back(command);
        views.push_back(&view);
        clips.push_back(ClipRect);
    }
    std::vector<ViewCommand> commands;
    std::vector<EditView*> views;
    std::vector<Rect> clips;  // ClipRect while each command ran
};

class ViewsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();  // every module reset, the screen and the font up
        ViewScale = Real48(1);
        model = std::make_unique<Model>(200, 200, 200);
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        SetCommandSink(&sink);
    }
    void TearDown() override {
        root.reset();
        ResetViewHooks();
        ResetViewsState();
        ResetModelState();
        ResetAppState();
        ScreenTest::TearDown();
    }

    // An edit view at (100, 100)-(300, 250): HalfWidth 100, HalfHeight 75, so with zero scroll
    // its origin is (200, 175).
    EditView* AddEditView(uint8_t plane, const Rect& bounds = R(100, 100, 300, 250)) {
        auto view = std::make_unique<EditView>(plane, *model);
        view->ChangeBounds(bounds);
        return Insert(*root, std::move(view));
    }
    // The perspective view at (330, 250)-(630, 470): centre (480, 360).
    PerspectiveView* AddPerspectiveView(const Rect& bounds = R(330, 250, 630, 470)) {
        auto view = std::make_unique<PerspectiveView>(*model);
        view->ChangeBounds(bounds);
        return Insert(*root, std::move(view));
    }

    void AddVertexAt(double x, double y, double z) {
        Vector3 p;
        SetVector(Real(x), Real(y), Real(z), p);
        model->AddVertex(p);
    }

    // Fills the framebuffer with one colour, so that XOR layers are seen against a known ground.
    static void ClearTo(uint8_t colour) {
        FillColour = colour;
        WriteMode = wmReplace;
        Driver.FillRect(0, 0, 639, 479);
    }
    // The pixels of a rectangle, row by row.
    static std::vector<uint8_t> Pixels(const Rect& r) {
        std::vector<uint8_t> out;
        for (int y = r.y1; y <= r.y2; ++y) {
            for (int x = r.x1; x <= r.x2; ++x) out.push_back(Pixel(x, y));
        }
        return out;
    }

    std::unique_ptr<Model> model;
    std::unique_ptr<CommandLog> root;
    RecordingSink sink;
};
