// The cost of a view redraw with a capacity model: projection, the depth sort, a whole
// perspective frame in each display mode, and a flat-view frame (joins and every marker).
// Each figure is also given as "memsets": the time divided by that of clearing the same
// framebuffer with memset, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "bench/CapacitySphere.h"
#include "gfx/DriverTable.h"
#include "host/BuildConfig.h"
#include "host/Display.h"
#include "host/Headless.h"
#include "model/Model.h"
#include "numbers/Transform.h"
#include "palette/Palette.h"
#include "render/PolygonSort.h"
#include "render/Projection.h"
#include "render/Renderers.h"

namespace {

bool SelectMode(int mode) {
    host::headless::ResetHost();
    ResetPalette();
    ResetDriverState();
    return SelectDriver(*ModeDescriptor(mode));
}

// Seconds one memset of the current framebuffer takes.
double MemsetSeconds() {
    const host::Framebuffer fb = host::CurrentFramebuffer();
    const size_t bytes = size_t(fb.pitchBytes) * size_t(fb.heightPx);
    const int rounds = 400;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memset(fb.pixels, i & 0xFF, bytes);
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / rounds;
}

struct Frame {
    int mode;  // display mode 1..5
    std::unique_ptr<Model> model;
    double memset;
    int16_t cx, cy;
};

bool Prepare(benchmark::State& state, Frame& frame) {
    frame.mode = int(state.range(0));
    if (!SelectMode(frame.mode)) {
        state.SkipWithError("mode not available in this build");
        return false;
    }
    frame.memset = MemsetSeconds();
    frame.model = bench_models::CapacitySphere();
    frame.cx = int16_t(ScreenWidth / 2);
    frame.cy = int16_t(ScreenHeight / 2);
    return true;
}

// Call right after the timed loop: the figures are worked out from the loop's wall time.
void Report(benchmark::State& state, const Frame& frame, std::chrono::steady_clock::time_point start) {
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double perFrame = took.count() / double(state.iterations());
    state.counters["memsets"] = perFrame / frame.memset;
    state.counters["memset_us"] = frame.memset * 1e6;
    state.SetLabel(std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x" +
                   std::to_string(ColourCount));
}

void BM_ProjectPerspective(benchmark::State& state) {
    Frame frame;
    if (!Prepare(state, frame)) return;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ProjectPerspective(frame.cx, frame.cy, *frame.model);
        benchmark::ClobberMemory();
    }
    Report(state, frame, start);
}

void BM_DepthSort(benchmark::State& state) {
    Frame frame;
    if (!Prepare(state, frame)) return;
    ProjectPerspective(frame.cx, frame.cy, *frame.model);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Each redraw sorts the order the previous one left, as the perspective view does.
        ComputePolygonDepths(*frame.model);
        SortPolygonsByDepth(*frame.model);
        benchmark::ClobberMemory();
    }
    Report(state, frame, start);
}

void PerspectiveFrame(benchmark::State& state, uint16_t displayMode) {
    Frame frame;
    if (!Prepare(state, frame)) return;
    Model& model = *frame.model;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        FillColour = 0;
        Driver.ClearScreen();
        ProjectPerspective(frame.cx, frame.cy, model);
        DrawInDisplayMode(displayMode, 10, model);
        benchmark::ClobberMemory();
    }
    Report(state, frame, start);
}

// The flat-shaded frame while the view turns a little between frames, as it does while the
// mouse drags it: the painter's sort then starts from an order that is no longer sorted.
void BM_PerspectiveFlatTurning(benchmark::State& state) {
    Frame frame;
    if (!Prepare(state, frame)) return;
    Model& model = *frame.model;
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int turn = step++ % 64;
        BuildTransform(model.ViewMatrix, Real(0.4), Real(0.7L + 0.01L * (turn < 32 ? turn : 64 - turn)),
                       Real(0), Real(0), Real(0), Real(150));
        FillColour = 0;
        Driver.ClearScreen();
        ProjectPerspective(frame.cx, frame.cy, model);
        DrawPolygons(dmFlatShaded, model);
        DrawMarkers(false, model);
        benchmark::ClobberMemory();
    }
    Report(state, frame, start);
}

void BM_PerspectiveDots(benchmark::State& state) {
    PerspectiveFrame(state, dmDots);
}
void BM_PerspectiveLines(benchmark::State& state) {
    PerspectiveFrame(state, dmLines);
}
void BM_PerspectiveHiddenLines(benchmark::State& state) {
    PerspectiveFrame(state, dmHiddenLines);
}
void BM_PerspectiveByAttribute(benchmark::State& state) {
    PerspectiveFrame(state, dmByAttribute);
}
void BM_PerspectiveFlat(benchmark::State& state) {
    PerspectiveFrame(state, dmFlatShaded);
}
void BM_PerspectiveSmooth(benchmark::State& state) {
    PerspectiveFrame(state, dmSmoothShaded);
}

void BM_FlatViewFrame(benchmark::State& state) {
    Frame frame;
    if (!Prepare(state, frame)) return;
    Model& model = *frame.model;
    const Real scale = Real(Real48(1.7L));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        FillColour = 0;
        Driver.ClearScreen();
        ProjectFlat(kPlaneXY, frame.cx, frame.cy, scale, model);
        DrawColour = 10;
        DrawJoins(model);
        DrawMarkers(true, model);
        benchmark::ClobberMemory();
    }
    Report(state, frame, start);
}

// Display mode 5 is 1024 x 768 x 256 (vorlin only), 1 is 640 x 480 x 16.
#define RENDER_BENCHMARK(name) BENCHMARK(name)->Arg(5)->Arg(1)->Unit(benchmark::kMicrosecond)
RENDER_BENCHMARK(BM_ProjectPerspective);
RENDER_BENCHMARK(BM_DepthSort);
RENDER_BENCHMARK(BM_PerspectiveDots);
RENDER_BENCHMARK(BM_PerspectiveLines);
RENDER_BENCHMARK(BM_PerspectiveHiddenLines);
RENDER_BENCHMARK(BM_PerspectiveByAttribute);
RENDER_BENCHMARK(BM_PerspectiveFlat);
RENDER_BENCHMARK(BM_PerspectiveSmooth);
RENDER_BENCHMARK(BM_PerspectiveFlatTurning);
RENDER_BENCHMARK(BM_FlatViewFrame);

}  // namespace
