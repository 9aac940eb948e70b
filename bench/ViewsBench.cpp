// The views' redraws with a capacity model: a full drawing of a flat view and of the perspective
// view, and the incremental three-pass drawing a command that added one cube asks for (cursor
// and box off, the additions, cursor and box on), which should cost a small fraction of a full
// drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppState.h"
#include "gfx/DriverTable.h"
#include "host/BuildConfig.h"
#include "host/Headless.h"
#include "model/Model.h"
#include "model/Primitives.h"
#include "palette/Palette.h"
#include "render/Renderers.h"
#include "ui/EventLoop.h"
#include "ui/Group.h"
#include "views/EditView.h"
#include "views/PerspectiveView.h"
#include "views/ViewSet.h"

namespace {

struct Scene {
    std::unique_ptr<Model> model;
    std::unique_ptr<Group> root;
    EditView* front = nullptr;
    PerspectiveView* perspective = nullptr;
};

// A flat grid that fills the model up to a cube's room, every vertex selected, in a 640 x 480
// screen with a front view and the perspective view side by side.
Scene MakeScene() {
    host::headless::ResetHost();
    ResetPalette();
    ResetDriverState();
    ResetAppState();
    ResetModelState();
    ResetViewsState();
    ResetToolkitState();
    Scene s;
    if (!SelectDriver(*ModeDescriptor(1))) return s;
    s.model = std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    const int side = 40;  // 41 x 41 vertices, 1600 quads
    MakeGrid(*s.model, Real(-200), Real(-200), Real(200), Real(200), Real(500), side, side, false, false,
             pfClosed | pfDoubleSided);
    s.model->SelectAll();
    ViewScale = Real48(0.5);
    AppState.RenderDepth = dmFlatShaded;
    s.root = std::make_unique<Group>(Rect{0, 0, 639, 479});
    auto front = std::make_unique<EditView>(kPlaneXY, *s.model);
    front->ChangeBounds(Rect{0, 0, 319, 479});
    s.front = Insert(*s.root, std::move(front));
    auto perspective = std::make_unique<PerspectiveView>(*s.model);
    perspective->ChangeBounds(Rect{320, 0, 639, 479});
    s.perspective = Insert(*s.root, std::move(perspective));
    return s;
}

void BM_FlatViewFullDrawing(benchmark::State& state) {
    Scene s = MakeScene();
    if (!s.model) return state.SkipWithError("no graphics mode");
    for (auto _ : state) {
        AppState.DrawPasses = dpAll;
        DrawView(s.front);
    }
    state.counters["vertices"] = s.model->VertexCount;
}
BENCHMARK(BM_FlatViewFullDrawing)->Unit(benchmark::kMicrosecond);

void BM_PerspectiveViewFullDrawing(benchmark::State& state) {
    Scene s = MakeScene();
    if (!s.model) return state.SkipWithError("no graphics mode");
    for (auto _ : state) {
        AppState.DrawPasses = dpAll;
        DrawView(s.perspective);
    }
    state.counters["polygons"] = s.model->PolygonCount;
}
BENCHMARK(BM_PerspectiveViewFullDrawing)->Unit(benchmark::kMicrosecond);

// The flat view's part of a command that added a cube: the XOR layers off, the new joins and
// nodes, the XOR layers on.
void BM_FlatViewAddedCube(benchmark::State& state) {
    Scene s = MakeScene();
    if (!s.model) return state.SkipWithError("no graphics mode");
    Model& m = *s.model;
    m.TakeSnapshot();
    MakeBox(m, Real(-10), Real(-10), Real(-10), Real(10), Real(10), Real(10), pfClosed);
    m.FirstNewVertex = m.SavedVertexCount;
    m.FirstNewJoin = m.SavedJoinCount;
    m.FirstNewPolygon = m.SavedPolygonCount;
    for (auto _ : state) {
        for (uint8_t passes : {uint8_t(0x42), uint8_t(0x1C), uint8_t(0x42)}) {
            AppState.DrawPasses = passes;
            DrawView(s.front);
        }
    }
}
BENCHMARK(BM_FlatViewAddedCube)->Unit(benchmark::kMicrosecond);

}  // namespace
