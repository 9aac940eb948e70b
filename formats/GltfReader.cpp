// The glTF reader's second pass: the checked primitives of the scene added to the model.
// Sections: adding to the model, LoadGltfFile.
//
// The reader works in two passes. The first (GltfDocument) parses the file, walks the scene,
// loads the buffers it needs and checks every accessor, bufferView, offset, stride, count and
// index against them, without touching the model; anything wrong refuses the file there. The
// second adds vertices, polygons and joins, and can fail only on the model's capacities or a
// coordinate too large.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "formats/FileError.h"
#include "formats/GltfDocument.h"
#include "formats/GltfFile.h"
#include "formats/ReaderSupport.h"

namespace {

using namespace gltf_reading;

// ---- adding to the model ---------------------------------------------------------------------

struct PositionKey {
    uint64_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return std::hash<uint64_t>()(k.x * 0x9E3779B97F4A7C15ULL ^ k.y * 0xC2B2AE3D27D4EB4FULL ^ k.z);
    }
};

class ModelFiller {
  public:
    explicit ModelFiller(Model& model) : model_(model) {}
    // Adds one placement of a primitive; false when ModelError stops the load.
    bool Add(const PrimitiveInfo& primitive, const Matrix& world);

  private:
    bool Vertex(const PrimitiveInfo& primitive, const Matrix& world, uint32_t element, uint16_t& vertex);
    void Edge(uint16_t a, uint16_t b);
    void Triangle(uint16_t a, uint16_t b, uint16_t c, uint16_t flags, bool reverse);

    Model& model_;
    // The primitive's vertices already used -> model vertices. A map, because a primitive may
    // use a few of a great many positions.
    std::unordered_map<uint32_t, uint16_t> local_;
    std::unordered_map<PositionKey, uint16_t, PositionHash> welded_;
    std::unordered_set<uint32_t> edges_;
};

// The model vertex of a primitive's vertex: placed by the node, turned into the model's axes and
// welded with an earlier vertex of the file at the same position.
bool ModelFiller::Vertex(const PrimitiveInfo& primitive, const Matrix& world, uint32_t element,
                         uint16_t& vertex) {
    if (auto known = local_.find(element); known != local_.end()) {
        vertex = known->second;
        return true;
    }
    const GltfPoint p = primitive.positions.Position(element);
    const double gx = world[0] * p.x + world[4] * p.y + world[8] * p.z + world[12];
    const double gy = world[1] * p.x + world[5] * p.y + world[9] * p.z + world[13];
    const double gz = world[2] * p.x + world[6] * p.y + world[10] * p.z + world[14];
    Vector3 position;
    {
        OverflowScope scope;
        position = Vector3{Real48(gx), Real48(-gy), Real48(-gz)};
        if (scope.Overflowed() || !std::isfinite(gx) || !std::isfinite(gy) || !std::isfinite(gz)) {
            SetReaderError(meNumberOverflow);
            return false;
        }
    }
    const PositionKey key{position.x.Word(), position.y.Word(), position.z.Word()};
    if (auto found = welded_.find(key); found != welded_.end()) {
        vertex = found->second;
    } else {
        model_.AddVertex(position);
        if (ModelError != 0) return false;
        vertex = static_cast<uint16_t>(model_.VertexCount - 1);
        welded_.emplace(key, vertex);
    }
    local_.emplace(element, vertex);
    return true;
}

void ModelFiller::Edge(uint16_t a, uint16_t b) {
    if (a == b) return;
    const uint32_t key = a < b ? uint32_t{a} << 16 | b : uint32_t{b} << 16 | a;
    if (edges_.insert(key).second) model_.AddJoin(a, b);
}

// A glTF triangle (a, b, c), counter-clockwise, becomes the model's (c, b, a); a mirroring node
// transform turns the glTF winding round, so its triangles are taken as they are.
void ModelFiller::Triangle(uint16_t a, uint16_t b, uint16_t c, uint16_t flags, bool reverse) {
    if (a == b || b == c || a == c) return;  // nothing to see, nothing to join
    if (reverse) std::swap(a, c);
    model_.AddTriangle(a, b, c, flags | pfKeepOrder);
    Edge(a, b);
    Edge(b, c);
    Edge(c, a);
}

bool ModelFiller::Add(const PrimitiveInfo& primitive, const Matrix& world) {
    local_.clear();
    CurrentAttribute = primitive.attribute;
    const bool reverse = Determinant3(world) >= 0;
    const uint64_t n = primitive.ElementCount();
    auto vertexAt = [&](uint64_t i, uint16_t& vertex) {
        return Vertex(primitive, world, primitive.Element(i), vertex);
    };
    uint16_t a = 0, b = 0, c = 0;
    switch (primitive.mode) {
        case kModePoints:
            for (uint64_t i = 0; i < n; ++i) {
                if (!vertexAt(i, a)) return false;
            }
            break;
        case kModeLines:
        case kModeLineLoop:
        case kModeLineStrip: {
            const uint64_t step = primitive.mode == kModeLines ? 2 : 1;
            const uint64_t segments = primitive.mode == kModeLines       ? n / 2
                                      : primitive.mode == kModeLineStrip ? (n > 0 ? n - 1 : 0)
                                                                         : n;
            for (uint64_t s = 0; s < segments; ++s) {
                if (!vertexAt(s * step, a) || !vertexAt((s * step + 1) % n, b)) return false;
                if (a == b) continue;
                // Lines of a material are two-vertex polygons; lines without one are joins.
                if (primitive.hasMaterial) model_.AddLine(a, b, primitive.flags);
                Edge(a, b);
                if (ModelError != 0) return false;
            }
            break;
        }
        default:
            // Lists take the elements three at a time; strips and fans make a triangle of each
            // further element, strips with every second one turned to keep the winding.
            const bool list = primitive.mode == kModeTriangles;
            const uint64_t triangles = list ? n / 3 : n >= 3 ? n - 2 : 0;
            for (uint64_t t = 0; t < triangles; ++t) {
                bool ok;
                if (list) {
                    ok = vertexAt(3 * t, a) && vertexAt(3 * t + 1, b) && vertexAt(3 * t + 2, c);
                } else if (primitive.mode == kModeTriangleStrip) {
                    ok = vertexAt(t, a) && vertexAt(t + 1 + t % 2, b) && vertexAt(t + 2 - t % 2, c);
                } else {
                    ok = vertexAt(t + 1, a) && vertexAt(t + 2, b) && vertexAt(0, c);
                }
                if (!ok) return false;
                Triangle(a, b, c, primitive.flags, reverse);
                if (ModelError != 0) return false;
            }
            break;
    }
    return true;
}

// Puts CurrentAttribute back whatever way the load ends.
class AttributeGuard {
  public:
    AttributeGuard() : saved_(CurrentAttribute) {}
    ~AttributeGuard() { CurrentAttribute = saved_; }
    AttributeGuard(const AttributeGuard&) = delete;
    AttributeGuard& operator=(const AttributeGuard&) = delete;

  private:
    uint8_t saved_;
};

}  // namespace

// ---- LoadGltfFile ----------------------------------------------------------------------------

void LoadGltfFile(const std::string& fileName, bool append, Model& model) {
    model.FileName = fileName;
    GltfDocument document(fileName);
    try {
        if (!document.Prepare()) {
            ModelError = meFileError;
            return;
        }
    } catch (const BufferMissing&) {
        ModelError = meFileError;
        return;
    } catch (...) {
        // Refused, or the JSON library's own complaint about a value it was asked for, or a
        // request for more memory than there is: all of them mean the file is not one we read.
        RefuseFile(model);
        return;
    }
    if (!append) {
        model.VertexCount = 0;
        model.JoinCount = 0;
        model.PolygonCount = 0;
        model.SelectedCount = 0;
    }
    AttributeGuard attribute;
    try {
        ModelFiller filler(model);
        for (const Instance& instance : document.instances) {
            if (!filler.Add(document.primitives[instance.primitive], instance.world)) return;
        }
    } catch (const std::bad_alloc&) {
        RefuseFile(model);
    }
}
