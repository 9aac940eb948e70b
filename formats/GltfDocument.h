// Inside the glTF reader: the file parsed and checked (GltfDocument), before anything is added
// to the model. Only GltfReader.cpp and GltfDocument.cpp include this.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/GltfSupport.h"

namespace gltf_reading {

using Json = nlohmann::json;

// The file is refused as not understood / a file it needs cannot be opened. Thrown inside the
// reader only and caught in LoadGltfFile.
struct Refused {};
struct BufferMissing {};

// A column-major 4x4 matrix, as glTF writes them.
using Matrix = std::array<double, 16>;

// The determinant of the matrix's upper 3x3 part: negative for a transform that mirrors.
double Determinant3(const Matrix& m);

inline uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// An accessor's elements, every one of them inside its bufferView and buffer.
struct AccessorData {
    const uint8_t* base = nullptr;  // the first element
    uint64_t count = 0;
    uint64_t stride = 0;
    int componentType = 0;

    uint32_t Index(uint64_t i) const {
        const uint8_t* p = base + i * stride;
        if (componentType == kComponentUnsignedByte) return p[0];
        if (componentType == kComponentUnsignedShort) return uint32_t{p[0]} | uint32_t{p[1]} << 8;
        return Word(p);
    }
    GltfPoint Position(uint64_t i) const {
        float v[3];
        std::memcpy(v, base + i * stride, sizeof v);
        return GltfPoint{v[0], v[1], v[2]};
    }
};

struct PrimitiveInfo {
    int mode = kModeTriangles;
    AccessorData positions;
    bool indexed = false;
    AccessorData indices;
    bool hasMaterial = false;
    uint8_t attribute = 0;
    uint16_t flags = 0;

    uint64_t ElementCount() const { return indexed ? indices.count : positions.count; }
    uint32_t Element(uint64_t i) const { return indexed ? indices.Index(i) : static_cast<uint32_t>(i); }
};

struct Instance {
    size_t primitive;  // in GltfDocument::primitives
    Matrix world;
};

class GltfDocument {
  public:
    explicit GltfDocument(const std::string& fileName) : fileName_(fileName) {}
    // Parses the file and checks everything the second pass reads. False when the file cannot
    // be opened.
    bool Prepare();

    std::vector<PrimitiveInfo> primitives;
    std::vector<Instance> instances;

  private:
    void Split();
    void VisitNode(uint64_t index, const Matrix& parent, int depth);
    void AddMesh(uint64_t index, const Matrix& world);
    size_t PrimitiveFor(const Json& primitive);
    void Material(const Json* index, PrimitiveInfo& info);
    AccessorData Accessor(uint64_t index, int components, bool isIndex);
    const std::vector<uint8_t>& Buffer(uint64_t index);

    const std::string& fileName_;
    std::vector<uint8_t> file_;
    const uint8_t* binary_ = nullptr;  // the BIN chunk of a .glb
    uint64_t binaryBytes_ = 0;
    bool isGlb_ = false;
    Json json_;
    std::vector<std::vector<uint8_t>> buffers_;
    std::vector<bool> bufferLoaded_;
    int64_t bufferBytes_ = 0;
    std::unordered_map<const Json*, size_t> primitiveIndex_;
    std::unordered_set<uint64_t> checkedPositions_;  // accessors whose positions are all finite
    int nodeVisits_ = 0;
    int64_t elementReads_ = 0;
};

}  // namespace gltf_reading
