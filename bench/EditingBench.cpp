// Costs of the editing operations that scale with the model: deleting a whole capacity model,
// flooding the largest grid the capacities allow, dividing a fully selected grid and a lathe.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/BuildConfig.h"
#include "model/Editing.h"
#include "model/Model.h"
#include "model/Primitives.h"

namespace {

std::unique_ptr<Model> CapacityModel() {
    return std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
}

// A grid of columns x rows points with the joins and quads that fit.
void FillGrid(Model& model, uint16_t columns, uint16_t rows) {
    MakeGrid(model, 0, 0, columns, rows, 0, columns, rows, false, false, pfDoubleSided);
    ModelError = 0;
}

// Every array filled to its capacity: a grid of points, joins along rows and columns and the
// grid's quads, as many as fit.
void FillToCapacity(Model& model) {
    const uint16_t columns = 70;
    for (uint16_t v = 0; v < model.VertexCapacity; ++v) {
        Vector3 p;
        SetVector(v % columns, v / columns, 0, p);
        model.AddVertex(p);
    }
    for (uint16_t v = 0; v + columns + 1 < model.VertexCapacity && model.JoinCount < model.JoinCapacity;
         ++v) {
        model.AddJoin(v, static_cast<uint16_t>(v + 1));
        model.AddJoin(v, static_cast<uint16_t>(v + columns));
    }
    for (uint16_t v = 0; v + columns + 1 < model.VertexCapacity && model.PolygonCount < model.PolygonCapacity;
         ++v)
        model.AddQuad(v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + columns + 1),
                      static_cast<uint16_t>(v + columns), 0);
    ModelError = 0;
}

void DeleteAllOfCapacityModel(benchmark::State& state) {
    ResetModelState();
    const std::unique_ptr<Model> model = CapacityModel();
    for (auto _ : state) {
        state.PauseTiming();
        model->ClearModel();
        FillToCapacity(*model);
        model->SelectAll();
        state.ResumeTiming();
        DeleteSelection(*model, dsAll);
        benchmark::DoNotOptimize(model->VertexCount);
    }
    state.counters["vertices"] = build::kVertexCapacity;
}
BENCHMARK(DeleteAllOfCapacityModel)->Unit(benchmark::kMillisecond);

// Every other vertex selected: the most gaps to close and the most references to renumber.
void DeleteEveryOtherVertexOfCapacityModel(benchmark::State& state) {
    ResetModelState();
    const std::unique_ptr<Model> model = CapacityModel();
    for (auto _ : state) {
        state.PauseTiming();
        model->ClearModel();
        FillToCapacity(*model);
        for (uint16_t v = 0; v < model->VertexCount; v += 2) model->SelectVertex(v);
        model->UpdatePolygonSelection();
        state.ResumeTiming();
        DeleteSelection(*model, dsAll);
        benchmark::DoNotOptimize(model->VertexCount);
    }
    state.counters["vertices_left"] = model->VertexCount;
}
BENCHMARK(DeleteEveryOtherVertexOfCapacityModel)->Unit(benchmark::kMillisecond);

void SelectConnectedLargestGrid(benchmark::State& state) {
    ResetModelState();
    ViewScale = 1;
    const std::unique_ptr<Model> model = CapacityModel();
    FillGrid(*model, 46, 46);
    for (auto _ : state) {
        SelectConnected(*model, kPlaneXY, -1, -1, 1, 1);
        benchmark::DoNotOptimize(model->SelectedCount);
    }
    state.counters["polygons"] = model->PolygonCount;
    ResetModelState();
}
BENCHMARK(SelectConnectedLargestGrid)->Unit(benchmark::kMillisecond);

void QuadDivideSelectedGrid(benchmark::State& state) {
    ResetModelState();
    const std::unique_ptr<Model> model = CapacityModel();
    for (auto _ : state) {
        state.PauseTiming();
        model->ClearModel();
        FillGrid(*model, 15, 15);
        model->SelectAll();
        state.ResumeTiming();
        QuadDivide(*model);
        benchmark::DoNotOptimize(model->PolygonCount);
    }
    state.counters["polygons_after"] = model->PolygonCount;
}
BENCHMARK(QuadDivideSelectedGrid)->Unit(benchmark::kMillisecond);

void RotateAroundThirtySegments(benchmark::State& state) {
    ResetModelState();
    const std::unique_ptr<Model> model = CapacityModel();
    for (auto _ : state) {
        state.PauseTiming();
        model->ClearModel();
        for (int k = 0; k < 20; ++k) {
            Vector3 p;
            SetVector(10 + k % 3, k, 0, p);
            model->AddVertex(p);
        }
        model->SelectAll();
        state.ResumeTiming();
        RotateAround(*model, kAxisY, 30, pfClosed);
        benchmark::DoNotOptimize(model->VertexCount);
    }
    state.counters["vertices_after"] = model->VertexCount;
    ResetModelState();
}
BENCHMARK(RotateAroundThirtySegments)->Unit(benchmark::kMillisecond);

}  // namespace
