// Saving and loading a capacity model in the interchange formats, Wavefront OBJ and STL. The
// model has every vertex of the build and as many flat quads as the join capacity lets a reader
// bring back (a reader makes every face edge a join): a grid 70 points wide, 50 quads across.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "formats/StlFile.h"
#include "formats/WavefrontFile.h"
#include "host/BuildConfig.h"
#include "model/Model.h"

namespace {

// The process id in the name keeps two runs at the same time from overwriting or removing each
// other's files.
std::string ScratchPath(const char* name) {
    return "/tmp/vorlin-bench-" + std::to_string(::getpid()) + "-" + name;
}

// Adds the points row by row, then covers columns 0 to 50 with quads, one row of quads at a time,
// until the full rows of points or the joins a reader would need run out. The points in columns 51
// to 69 stay loose.
std::unique_ptr<Model> InterchangeCapacityModel() {
    ResetModelState();
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    constexpr int kColumns = 70, kQuadsAcross = 50;
    for (int i = 0; i < build::kVertexCapacity; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        // z depends on the row alone, so the four corners of a quad, two from each of two rows,
        // lie in one plane.
        model->AddVertex(Vector3{Real48(column * 3.0L - 100), Real48(row * 2.5L - 80), Real48(row % 7)});
    }
    auto at = [](int row, int column) { return static_cast<uint16_t>(row * kColumns + column); };
    int edges = 0;
    for (int row = 0; row + 1 < build::kVertexCapacity / kColumns; ++row) {
        // The first row of quads has 50 edges above, 50 below and 51 upright, 151 in all; a later
        // row shares its upper edges and adds 101. With 4200 joins and enough points that makes 41
        // rows: 151 + 40 * 101 = 4191.
        const int more = row == 0 ? 3 * kQuadsAcross + 1 : 2 * kQuadsAcross + 1;
        if (edges + more > build::kJoinCapacity) break;
        edges += more;
        for (int column = 0; column < kQuadsAcross; ++column) {
            model->AddQuad(at(row, column), at(row, column + 1), at(row + 1, column + 1), at(row + 1, column),
                           pfClosed);
            model->AddJoin(at(row, column), at(row, column + 1));
            model->AddJoin(at(row, column), at(row + 1, column));
        }
        // Closes the right side of the row. The lower edges of the last row get no join here,
        // though edges counts them, since a reader adds them.
        model->AddJoin(at(row, kQuadsAcross), at(row + 1, kQuadsAcross));
    }
    return model;
}

template <void (*Save)(const std::string&, const Model&)>
void SaveCapacityModel(benchmark::State& state, const char* name) {
    auto model = InterchangeCapacityModel();
    const std::string path = ScratchPath(name);
    for (auto _ : state) {
        Save(path, *model);
        if (ModelError != 0) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
    // Removes the material file beside an OBJ file, save.mtl for save.obj. Where there is none,
    // remove fails and its result is ignored.
    std::remove((path.substr(0, path.rfind('.')) + ".mtl").c_str());
}

template <void (*Save)(const std::string&, const Model&), void (*Load)(const std::string&, bool, Model&)>
void LoadCapacityModel(benchmark::State& state, const char* name) {
    auto model = InterchangeCapacityModel();
    const std::string path = ScratchPath(name);
    Save(path, *model);
    auto loaded =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    for (auto _ : state) {
        Load(path, false, *loaded);
        // loaded is reused, so a load that added to the previous contents would fail this check
        // too.
        if (ModelError != 0 || loaded->PolygonCount != model->PolygonCount)
            state.SkipWithError("load failed");
    }
    state.counters["polygons"] = model->PolygonCount;
    std::remove(path.c_str());
    std::remove((path.substr(0, path.rfind('.')) + ".mtl").c_str());
}

void BM_SaveWavefrontCapacityModel(benchmark::State& state) {
    SaveCapacityModel<SaveWavefrontFile>(state, "save.obj");
}
BENCHMARK(BM_SaveWavefrontCapacityModel)->Unit(benchmark::kMillisecond);

void BM_LoadWavefrontCapacityModel(benchmark::State& state) {
    LoadCapacityModel<SaveWavefrontFile, LoadWavefrontFile>(state, "load.obj");
}
BENCHMARK(BM_LoadWavefrontCapacityModel)->Unit(benchmark::kMillisecond);

void BM_SaveStlCapacityModel(benchmark::State& state) {
    SaveCapacityModel<SaveStlFile>(state, "save.stl");
}
BENCHMARK(BM_SaveStlCapacityModel)->Unit(benchmark::kMillisecond);

// STL stores only triangles, so the polygon count matches only if the loader pairs them into quads
// again.
void BM_LoadStlCapacityModel(benchmark::State& state) {
    LoadCapacityModel<SaveStlFile, LoadStlFile>(state, "load.stl");
}
BENCHMARK(BM_LoadStlCapacityModel)->Unit(benchmark::kMillisecond);

}  // namespace
