// Cost of the model store: filling a model to the main build's capacities and transforming a
// selection of all 4900 vertices, with the build's working number (bench_full: extended,
// bench_lite: the software 6-byte arithmetic). Both programs use the same capacities so that the
// figures compare.
#include <benchmark/benchmark.h>

#include "model/Model.h"

namespace {

constexpr uint16_t kVertices = 4900, kJoins = 4200, kPolygons = 4200;

const char* Variant() {
    return build::kSoftwareArithmetic ? "software 6-byte" : "extended";
}

// A grid of 70 x 70 vertices with its joins and quads, added until every array is full.
void Fill(Model& model) {
    for (int i = 0; i < kVertices; ++i) {
        Vector3 v;
        SetVector(i % 70, i / 70, (i % 7) * 0.5, v);
        model.AddVertex(v);
    }
    for (int i = 0; i < kJoins; ++i) model.AddJoin(uint16_t(i), uint16_t(i + 1));
    for (int i = 0; i < kPolygons; ++i)
        model.AddQuad(uint16_t(i), uint16_t(i + 1), uint16_t(i + 71), uint16_t(i + 70), 0);
}

void BM_FillModelToCapacity(benchmark::State& state) {
    ResetModelState();
    Model model(kVertices, kJoins, kPolygons);
    Transform view;  // a creation command's view transform, as the tools add through one
    BuildTransform(view, 0.2, 0.4, 0.1, 1, 2, 3);
    CurrentTransform = &view;
    for (auto _ : state) {
        model.ClearModel();
        Fill(model);
        benchmark::DoNotOptimize(model.Vertices.get());
    }
    CurrentTransform = &IdentityTransform;
    if (model.VertexCount != kVertices || model.PolygonCount != kPolygons || ModelError != 0)
        state.SkipWithError("the model did not fill");
    state.SetItemsProcessed(state.iterations() * (kVertices + kJoins + kPolygons));
    state.SetLabel(Variant());
}
BENCHMARK(BM_FillModelToCapacity);

void BM_TransformSelectionAllVertices(benchmark::State& state) {
    ResetModelState();
    Model model(kVertices, kJoins, kPolygons);
    Fill(model);
    model.SelectAll();
    // A small rotation about a point, so values stay in range over many iterations.
    Transform t;
    Vector3 centre;
    SetVector(35, 35, 1, centre);
    RotateAbout(t, 0.001, 0.002, 0.003, centre);
    for (auto _ : state) {
        model.TransformSelection(t);
        benchmark::DoNotOptimize(model.Vertices.get());
    }
    if (ModelError != 0) state.SkipWithError("the transformation was refused");
    state.SetItemsProcessed(state.iterations() * kVertices);
    state.SetLabel(Variant());
}
BENCHMARK(BM_TransformSelectionAllVertices);

}  // namespace
