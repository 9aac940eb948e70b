// Helpers of the glTF tests: the models the round trips and the real programs use, the geometry
// of a model in a form that does not depend on vertex or polygon order, and a .glb taken apart.
#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FormatTestSupport.h"
#include "model/Model.h"

namespace format_tests {

// A default 16-colour palette, as the program has once its screen is up.
void SetUpInterfacePalette();
void TearDownPalette();

// The test models. The capacity model fills the vertices and joins of the main build and holds
// as many triangles as their joins leave room for (a strip), so that it reads back whole.
void MakeCubeModel(Model& model);
void MakeSmoothSphereModel(Model& model);
void MakeLinesAndDoubleSidedModel(Model& model);
void MakeCapacityModel(Model& model);

// A position as the float triple glTF stores.
using FloatPoint = std::array<float, 3>;

// What a model is, whatever the order of its records: its triangles (quads cut along their
// first diagonal, each turned to start at its least corner so the winding stays), its lines,
// its join edges and its vertex positions, each with the attribute and surface flags.
struct Geometry {
    std::multiset<std::tuple<FloatPoint, FloatPoint, FloatPoint, int, int>> triangles;
    std::multiset<std::tuple<FloatPoint, FloatPoint, int, int>> lines;
    std::set<std::pair<FloatPoint, FloatPoint>> edges;
    std::set<FloatPoint> positions;
};
// includePolygonEdges adds every edge of the triangles and lines to the edges, as the reader
// makes them joins.
Geometry GeometryOf(const Model& model, bool includePolygonEdges);

// The JSON chunk and binary chunk of a .glb (both empty when the file is no .glb).
nlohmann::json GlbJson(const std::string& bytes, std::string& binary);

// A glTF document made by hand: a buffer of the given bytes and its views and accessors.
struct HandMadeGltf {
    nlohmann::json document;
    std::string binary;

    HandMadeGltf();
    // A bufferView over bytes appended to the binary, and an accessor over all of it; returns
    // the accessor's index.
    int AddFloats(const std::vector<float>& values, const char* type = "VEC3");
    int AddIndices(const std::vector<uint32_t>& values);
    // A mesh of one primitive over the accessors and a node showing it in scene 0.
    void AddTriangleMesh(int positions, int indices, int mode = 4);
    std::string Glb() const;
    // The JSON with the buffer as a data: URI, or with the given relative name.
    std::string Embedded() const;
    std::string WithBufferUri(const std::string& uri) const;
};

}  // namespace format_tests
