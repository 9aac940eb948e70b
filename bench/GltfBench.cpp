// Writing and reading glTF: a model of the build's full capacities written as .glb, and the
// largest model that reads back whole (every vertex and join, and as many triangles as the
// joins of their edges leave room for) read from one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "formats/GltfFile.h"
#include "host/BuildConfig.h"
#include "model/Model.h"

namespace {

std::string ScratchPath(const char* name) {
    return "/tmp/vorlin-bench-" + std::to_string(::getpid()) + "-" + name;
}

std::unique_ptr<Model> NewModel() {
    return std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
}

// Every vertex, join and polygon the model holds: quads, a third of them smooth.
std::unique_ptr<Model> FullModel() {
    ResetModelState();
    auto model = NewModel();
    for (int i = 0; i < build::kVertexCapacity; ++i) {
        model->AddVertex(Vector3{Real48(i * 0.25L), Real48(-i * 1.5L), Real48(i % 97)});
    }
    const int last = build::kVertexCapacity - 4;
    for (int i = 0; i < build::kJoinCapacity; ++i) model->AddJoin(i % last, i % last + 1);
    for (int i = 0; i < build::kPolygonCapacity; ++i) {
        const int v = i % last;
        CurrentAttribute = static_cast<uint8_t>(i % 16);
        model->AddQuad(v, v + 1, v + 2, v + 3, pfClosed | (i % 3 == 0 ? pfSmooth : 0));
    }
    return model;
}

// A strip of triangles that fills the joins with its edges, and loose vertices for the rest.
std::unique_ptr<Model> ReadableFullModel() {
    ResetModelState();
    auto model = NewModel();
    const int triangles = (build::kJoinCapacity - 1) / 2;
    for (int i = 0; i < triangles + 2; ++i)
        model->AddVertex(Vector3{Real48(i * 0.75L), Real48((i % 2) * 3.5L), Real48(i % 5)});
    for (int i = 0; i < triangles; ++i) {
        CurrentAttribute = static_cast<uint8_t>(i % 16);
        model->AddTriangle(i, i + 1, i + 2, pfKeepOrder);
        model->AddUniqueJoin(i, i + 1);
        model->AddUniqueJoin(i + 1, i + 2);
        model->AddUniqueJoin(i + 2, i);
    }
    while (model->VertexCount < model->VertexCapacity) {
        const int i = model->VertexCount;
        model->AddVertex(Vector3{Real48(i % 70 * 2.0L), Real48(i / 70 * 2.0L), Real48(500)});
    }
    return model;
}

void BM_SaveGltfCapacityModel(benchmark::State& state) {
    auto model = FullModel();
    const std::string path = ScratchPath("save.glb");
    for (auto _ : state) {
        SaveGltfFile(path, *model);
        if (ModelError != 0) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveGltfCapacityModel)->Unit(benchmark::kMillisecond);

void BM_LoadGltfCapacityModel(benchmark::State& state) {
    auto model = ReadableFullModel();
    const std::string path = ScratchPath("load.glb");
    SaveGltfFile(path, *model);
    auto loaded = NewModel();
    for (auto _ : state) {
        LoadGltfFile(path, false, *loaded);
        if (ModelError != 0 || loaded->VertexCount != build::kVertexCapacity)
            state.SkipWithError("load failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadGltfCapacityModel)->Unit(benchmark::kMillisecond);

}  // namespace
