// Costs of the undo history on a capacity model: what taking the state and recording the step
// add to a command that appends a cube and to one that rewrites every vertex and polygon, what
// folding the renderer's reorder of every polygon costs, and stepping back and forward. The
// counter "bytes" is the memory the history holds at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "host/BuildConfig.h"
#include "model/Editing.h"
#include "model/Model.h"
#include "model/ModelHistory.h"
#include "model/Primitives.h"

namespace {

// Every array filled to its capacity less the room of one cube (8 vertices, 12 joins, 6 quads).
std::unique_ptr<Model> NearlyFullModel() {
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    const uint16_t columns = 70;
    while (model->VertexCount + 8 < model->VertexCapacity) {
        const uint16_t v = model->VertexCount;
        Vector3 p;
        SetVector(v % columns, v / columns, v % 3, p);
        model->AddVertex(p);
    }
    for (uint16_t v = 0; model->JoinCount + 12 < model->JoinCapacity; ++v) model->AddJoin(v, uint16_t(v + 1));
    for (uint16_t v = 0; model->PolygonCount + 6 < model->PolygonCapacity; ++v)
        model->AddQuad(v, uint16_t(v + 1), uint16_t(v + columns + 1), uint16_t(v + columns), 0);
    ModelError = 0;
    return model;
}

// A cube appended: the state taken before, the step recorded after (the step is taken back
// untimed, so the model stays nearly full).
void HistoryOfAnAddition(benchmark::State& state) {
    ResetModelState();
    const auto model = NearlyFullModel();
    ModelHistory& history = model->History();
    for (auto _ : state) {
        history.TakeState(*model);
        MakeBox(*model, 0, 0, 0, 10, 10, 10, 0);
        benchmark::DoNotOptimize(history.RecordStep(*model));
        state.PauseTiming();
        history.StepBack(*model);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(history.Bytes());
}
BENCHMARK(HistoryOfAnAddition)->Unit(benchmark::kMicrosecond);

// The same cube without the history, for comparison.
void AdditionAlone(benchmark::State& state) {
    ResetModelState();
    const auto model = NearlyFullModel();
    const uint16_t v = model->VertexCount, j = model->JoinCount, p = model->PolygonCount;
    for (auto _ : state) {
        MakeBox(*model, 0, 0, 0, 10, 10, 10, 0);
        benchmark::DoNotOptimize(model->VertexCount);
        model->VertexCount = v;
        model->JoinCount = j;
        model->PolygonCount = p;
    }
}
BENCHMARK(AdditionAlone)->Unit(benchmark::kMicrosecond);

// Every vertex moved and every polygon reversed by one command: the history's part only (the
// operations run untimed).
void HistoryOfAWholeModelChange(benchmark::State& state) {
    ResetModelState();
    const auto model = NearlyFullModel();
    model->SelectAll();
    ModelHistory& history = model->History();
    Transform t;
    SetTranslation(t, 1, 0, 0);
    for (auto _ : state) {
        history.TakeState(*model);
        state.PauseTiming();
        model->TransformSelection(t);
        FlipNormals(*model);
        state.ResumeTiming();
        benchmark::DoNotOptimize(history.RecordStep(*model));
    }
    state.counters["bytes"] = double(history.Bytes());
    state.counters["steps"] = double(history.StepsBack());
}
BENCHMARK(HistoryOfAWholeModelChange)->Unit(benchmark::kMicrosecond);

// The depth sort of a shaded view reorders every polygon between two commands: the next
// command's TakeState folds it into the steps on either side.
void FoldingAReorderOfEveryPolygon(benchmark::State& state) {
    ResetModelState();
    const auto model = NearlyFullModel();
    ModelHistory& history = model->History();
    history.TakeState(*model);
    MakeBox(*model, 0, 0, 0, 10, 10, 10, 0);
    history.RecordStep(*model);
    for (auto _ : state) {
        state.PauseTiming();
        std::reverse(model->Polygons.get(), model->Polygons.get() + model->PolygonCount);
        state.ResumeTiming();
        history.TakeState(*model);
    }
    state.counters["bytes"] = double(history.Bytes());
}
BENCHMARK(FoldingAReorderOfEveryPolygon)->Unit(benchmark::kMicrosecond);

// One step back and one forward through whole-model steps, 100 of them in the history.
void StepBackAndForward(benchmark::State& state) {
    ResetModelState();
    const auto model = NearlyFullModel();
    model->SelectAll();
    ModelHistory& history = model->History();
    Transform t;
    SetTranslation(t, 1, 0, 0);
    for (int k = 0; k < 100; ++k) {
        history.TakeState(*model);
        model->TransformSelection(t);
        FlipNormals(*model);
        history.RecordStep(*model);
    }
    for (auto _ : state) {
        history.StepBack(*model);
        benchmark::DoNotOptimize(history.StepForward(*model));
    }
    state.counters["bytes"] = double(history.Bytes());
    state.counters["steps"] = double(history.StepsBack());
}
BENCHMARK(StepBackAndForward)->Unit(benchmark::kMicrosecond);

}  // namespace
