// Saving and loading a model of the build's full capacities in the native format, reading a
// RenderWare script of about 1 MB and a hostile one padded with megabytes of blanks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "formats/NativeFile.h"
#include "formats/RenderWareFile.h"
#include "host/BuildConfig.h"
#include "model/Model.h"

namespace {

std::string ScratchPath(const char* name) {
    return "/tmp/vorlin-bench-" + std::to_string(::getpid()) + "-" + name;
}

std::unique_ptr<Model> CapacityModel() {
    ResetModelState();
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    for (int i = 0; i < build::kVertexCapacity; ++i) {
        model->AddVertex(Vector3{Real48(i * 0.25L), Real48(-i * 1.5L), Real48(i % 97)});
    }
    // Every join and polygon names vertices of the model (the reduced build has fewer vertices
    // than polygons), so a load keeps all of them.
    const int last = build::kVertexCapacity - 4;
    for (int i = 0; i < build::kJoinCapacity; ++i) model->AddJoin(i % last, i % last + 1);
    for (int i = 0; i < build::kPolygonCapacity; ++i) {
        const int v = i % last;
        model->AddQuad(v, v + 1, v + 2, v + 3, pfClosed);
    }
    return model;
}

void BM_SaveNativeCapacityModel(benchmark::State& state) {
    auto model = CapacityModel();
    const std::string path = ScratchPath("save.3d");
    for (auto _ : state) {
        SaveNativeFile(path, *model);
        if (ModelError != 0) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveNativeCapacityModel)->Unit(benchmark::kMillisecond);

void BM_LoadNativeCapacityModel(benchmark::State& state) {
    auto model = CapacityModel();
    const std::string path = ScratchPath("load.3d");
    SaveNativeFile(path, *model);
    auto loaded =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    for (auto _ : state) {
        LoadNativeFile(path, false, *loaded);
        if (ModelError != 0 || loaded->PolygonCount != build::kPolygonCapacity)
            state.SkipWithError("load failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadNativeCapacityModel)->Unit(benchmark::kMillisecond);

// A script of about 1 MB: clumps of vertices and quads, with comments, transforms and a
// prototype instanced in every clump; its geometry stays within the model's capacities.
std::string MegabyteScript() {
    std::string script = "ModelBegin\r\nProtoBegin post\r\n  Block 0.1 1 0.1\r\nProtoEnd\r\n";
    int clump = 0;
    while (script.size() < 1000000) {
        script +=
            "ClumpBegin # clump " + std::to_string(clump) + "\r\n  TransformBegin\r\n  Translate 1 2 3\r\n";
        script += "  Color 0.5 0.25 1.0\r\n  Surface 0.2 0.9 0.4\r\n";
        for (int i = 0; i < 4; ++i) {
            script +=
                "  Vertex " + std::to_string(i & 1) + ".12345 " + std::to_string(i >> 1) + ".5 -0.75\r\n";
        }
        script += "  Quad 1 2 4 3\r\n  TransformEnd\r\n";
        // Comment and unsupported statements fill most of the file, as in real scripts.
        for (int i = 0; i < 40; ++i)
            script += "  TextureCoordinates 0.0 1.0 # padding line of the benchmark\r\n";
        if (clump % 50 == 0) script += "  ProtoInstance post\r\n";
        script += "ClumpEnd\r\n";
        ++clump;
    }
    return script + "ModelEnd\r\n";
}

void BM_LoadMegabyteRenderWareScript(benchmark::State& state) {
    const std::string path = ScratchPath("script.rwx");
    const std::string script = MegabyteScript();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(script.data(), 1, script.size(), file);
    std::fclose(file);
    ResetModelState();
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    for (auto _ : state) {
        ModelError = 0;
        LoadRwxFile(path, *model);
        if (ModelError != 0) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(script.size()));
    state.counters["vertices"] = model->VertexCount;
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadMegabyteRenderWareScript)->Unit(benchmark::kMillisecond);

// A hostile script: a few kilobytes of prototypes that instance each other in a doubling chain
// (far more replays than any budget allows) and their instance, megabytes of blanks apart. The reader must
// spend time on the tokens the file holds, not on its size in bytes: the run ends with a parse
// error in a time that does not grow with the blanks.
std::string PaddedPrototypeScript(int megabytes) {
    std::string script = "Vertex 1 1 1\nProtoBegin p0 Translate 0 0 0 ProtoEnd\n";
    for (int i = 1; i <= 40; ++i) {
        script += "ProtoBegin p" + std::to_string(i) + " ProtoInstance p" + std::to_string(i - 1) +
                  " ProtoInstance p" + std::to_string(i - 1) + " ProtoEnd\n";
    }
    // The blanks lie between the prototypes and their instance, so that every replay jumps
    // across them and refills the reader's buffer.
    script.append(static_cast<size_t>(megabytes) * 1000000, ' ');
    return script + "\nProtoInstance p40\n";
}

void BM_LoadPaddedPrototypeScript(benchmark::State& state) {
    const std::string path = ScratchPath("padded.rwx");
    const std::string script = PaddedPrototypeScript(static_cast<int>(state.range(0)));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(script.data(), 1, script.size(), file);
    std::fclose(file);
    ResetModelState();
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    for (auto _ : state) {
        ModelError = 0;
        LoadRwxFile(path, *model);
        if (ModelError != meParseError) state.SkipWithError("the replays were not stopped");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(script.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadPaddedPrototypeScript)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
