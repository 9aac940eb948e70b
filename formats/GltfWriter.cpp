// The glTF writer. Sections: gathering the primitives, normals, the buffer and the JSON, the
// container, SaveGltfFile.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/FileError.h"
#include "formats/GltfFile.h"
#include "formats/GltfSupport.h"
#include "formats/SafeFileWriter.h"

// Append copies floats and indices into the buffer byte for byte, and glTF wants them
// little-endian. PutWord shifts its bytes out itself and would not need this.
static_assert(std::endian::native == std::endian::little, "the buffer is written in the host's byte order");

namespace {

using Json = nlohmann::ordered_json;

// ---- gathering the primitives ----------------------------------------------------------------

// One material: an attribute with the surface flags of its polygons.
struct MaterialKey {
    uint8_t attribute = 0;
    uint16_t flags = 0;
    // The map from key to material number needs a strict order: attribute first, then flags, so
    // two keys are equivalent only when both fields agree.
    bool operator<(const MaterialKey& other) const {
        return attribute != other.attribute ? attribute < other.attribute : flags < other.flags;
    }
};

// One glTF mesh primitive in the making. positions holds three floats per vertex; normals is
// either empty or exactly as long as positions, since Document writes both accessors with the same
// count. An empty indices means the vertices are drawn in the order they stand, which is how the
// loose points are written.
struct Primitive {
    int mode = kModeTriangles;
    int material = -1;  // -1: none (the loose joins and vertices)
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint32_t> indices;
    std::unordered_map<uint16_t, uint32_t> shared;  // model vertex -> vertex of a shared primitive

    uint32_t VertexCount() const { return static_cast<uint32_t>(positions.size() / 3); }
    // Returns the new vertex's index: with 6 floats stored (vertices 0 and 1) the point becomes
    // vertex 2. A primitive that has normals needs one AddNormal for each AddPoint.
    uint32_t AddPoint(const GltfPoint& p) {
        positions.insert(positions.end(), {float(p.x), float(p.y), float(p.z)});
        return VertexCount() - 1;
    }
    void AddNormal(const GltfPoint& n) {
        normals.insert(normals.end(), {float(n.x), float(n.y), float(n.z)});
    }
};

// ---- normals ---------------------------------------------------------------------------------

// Newell's normal of the corners in the given order (its length twice the area); robust for
// quads that are not quite flat.
GltfPoint AreaNormal(const GltfPoint* corners, int n) {
    GltfPoint sum;
    for (int k = 0; k < n; ++k) {
        const GltfPoint& a = corners[k];
        const GltfPoint& b = corners[(k + 1) % n];
        sum.x += (a.y - b.y) * (a.z + b.z);
        sum.y += (a.z - b.z) * (a.x + b.x);
        sum.z += (a.x - b.x) * (a.y + b.y);
    }
    return sum;
}

// The unit vector along n; a zero vector (a degenerate face) gives fallback.
GltfPoint Unit(const GltfPoint& n, const GltfPoint& fallback) {
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Written as a negated comparison so that a NaN length also ends in the fallback; an infinite
    // one is caught by the second test.
    if (!(length > 1e-30) || !std::isfinite(length)) return fallback;
    return GltfPoint{n.x / length, n.y / length, n.z / length};
}

// Stands in wherever no direction can be computed, because glTF normals must have unit length.
const GltfPoint kUpNormal{0, 1, 0};

// Two to four corners, each an existing vertex. The four-element arrays in AddSurface and
// ComputeSmoothNormals and the unchecked lookups in model.Vertices rely on this test having
// passed.
bool UsablePolygon(const Model& model, const ModelPolygon& polygon) {
    if (polygon.VertexCount < 2 || polygon.VertexCount > 4) return false;
    for (int k = 0; k < polygon.VertexCount; ++k) {
        if (polygon.Vertices[k] >= model.VertexCount) return false;
    }
    return true;
}

// The polygon's corners in glTF axes and in glTF order (the stored order reversed).
int GltfCorners(const Model& model, const ModelPolygon& polygon, GltfPoint* corners, uint16_t* vertices) {
    // Stored vertices 10, 11, 12, 13 come out as 13, 12, 11, 10. The half turn of ModelToGltf does
    // not change the winding, so the reversal alone makes front faces counter-clockwise. Both
    // output arrays need room for VertexCount entries, and the polygon must have passed
    // UsablePolygon.
    const int n = polygon.VertexCount;
    for (int k = 0; k < n; ++k) {
        vertices[k] = polygon.Vertices[n - 1 - k];
        corners[k] = ModelToGltf(model.Vertices[vertices[k]].Position);
    }
    return n;
}

// Turns a model into glTF in two steps: Gather sorts polygons, joins and vertices into
// primitives_, then Document writes these out without changing them, so it can run repeatedly.
// Gather is for one call only, as a second would add everything again. The model is held by
// reference and has to outlive the builder.
class GltfBuilder {
  public:
    explicit GltfBuilder(const Model& model) : model_(model) {}
    void Gather();
    std::string Document(const std::string& bufferUri, std::vector<uint8_t>& binary) const;

  private:
    Primitive& PrimitiveFor(const ModelPolygon& polygon);
    void AddSurface(const ModelPolygon& polygon);
    void AddLinePolygon(const ModelPolygon& polygon);
    void AddLooseJoinsAndVertices();
    void ComputeSmoothNormals();
    uint32_t SharedVertex(Primitive& primitive, uint16_t vertex, bool withNormal);

    const Model& model_;
    std::vector<MaterialKey> materials_;
    std::map<MaterialKey, int> materialIndex_;
    std::vector<Primitive> primitives_;
    // Holds positions in primitives_ rather than pointers, since the vector may move its elements
    // when it grows.
    std::map<std::pair<int, int>, size_t> primitiveIndex_;  // (material, mode) -> primitive
    std::vector<GltfPoint> smoothNormals_;                  // summed area normals per vertex
};

// Finds or creates the primitive for the polygon's material and mode. A material used by both
// faces and two-vertex polygons gets two primitives with the same material number. The returned
// reference is good only until primitives_ grows again, so callers finish one polygon before
// asking for the next.
Primitive& GltfBuilder::PrimitiveFor(const ModelPolygon& polygon) {
    // Flags outside kGltfSurfaceFlags are masked off, so polygons that differ only in those share
    // a material.
    const MaterialKey key{polygon.Attribute, static_cast<uint16_t>(polygon.Flags & kGltfSurfaceFlags)};
    // The size before the push_back is the index the key is about to get in materials_, and that
    // index is the material number in the JSON. The primitives below are numbered the same way.
    auto [material, isNew] = materialIndex_.try_emplace(key, static_cast<int>(materials_.size()));
    if (isNew) materials_.push_back(key);
    const int mode = polygon.VertexCount == 2 ? kModeLines : kModeTriangles;
    auto [entry, isNewPrimitive] = primitiveIndex_.try_emplace({material->second, mode}, primitives_.size());
    if (isNewPrimitive) {
        primitives_.emplace_back();
        primitives_.back().mode = mode;
        primitives_.back().material = material->second;
    }
    return primitives_[entry->second];
}

// Gives a model vertex one glTF vertex per primitive and returns the same index on later calls.
// withNormal must not vary within a primitive, or normals would fall out of step with positions.
// That holds because pfSmooth is part of the material key and lines have primitives of their own.
uint32_t GltfBuilder::SharedVertex(Primitive& primitive, uint16_t vertex, bool withNormal) {
    auto [entry, isNew] = primitive.shared.try_emplace(vertex, primitive.VertexCount());
    if (isNew) {
        primitive.AddPoint(ModelToGltf(model_.Vertices[vertex].Position));
        // The sum is scaled to unit length only here. Faces that cancel each other out leave a
        // zero sum, which becomes kUpNormal.
        if (withNormal) primitive.AddNormal(Unit(smoothNormals_[vertex], kUpNormal));
    }
    return entry->second;
}

// Adds each smooth face's normal, in glTF axes, to all its corners. The normals are added
// unscaled, so larger faces weigh more: one of area 2 counts four times as much as one of area one
// half. Faces of different materials contribute to the same sum, which keeps the shading
// continuous where materials meet.
void GltfBuilder::ComputeSmoothNormals() {
    smoothNormals_.assign(model_.VertexCount, GltfPoint{});
    for (uint16_t i = 0; i < model_.PolygonCount; ++i) {
        const ModelPolygon& polygon = model_.Polygons[i];
        // A two-vertex polygon may carry pfSmooth as well, but it has no normal to contribute.
        if (!(polygon.Flags & pfSmooth) || polygon.VertexCount < 3 || !UsablePolygon(model_, polygon))
            continue;
        GltfPoint corners[4];
        uint16_t vertices[4];
        const int n = GltfCorners(model_, polygon, corners, vertices);
        const GltfPoint normal = AreaNormal(corners, n);
        for (int k = 0; k < n; ++k) {
            GltfPoint& sum = smoothNormals_[vertices[k]];
            sum.x += normal.x;
            sum.y += normal.y;
            sum.z += normal.z;
        }
    }
}

// Triangles and quads: a quad is cut along its first diagonal, as the renderer fills it.
void GltfBuilder::AddSurface(const ModelPolygon& polygon) {
    // Stays valid to the end of the method, as nothing below adds to primitives_.
    Primitive& primitive = PrimitiveFor(polygon);
    GltfPoint corners[4];
    uint16_t vertices[4];
    const int n = GltfCorners(model_, polygon, corners, vertices);
    const GltfPoint faceNormal = Unit(AreaNormal(corners, n), kUpNormal);
    uint32_t index[4];
    for (int k = 0; k < n; ++k) {
        if (polygon.Flags & pfSmooth) {
            // Smooth corners are shared between the faces around a vertex, since they have the
            // same normal there.
            index[k] = SharedVertex(primitive, vertices[k], true);
        } else {
            // Flat corners are written anew for each face, because a glTF vertex has a single
            // normal and neighbouring flat faces need different ones. A flat quad therefore costs
            // four vertices and six indices.
            index[k] = primitive.AddPoint(corners[k]);
            primitive.AddNormal(faceNormal);
        }
    }
    // In glTF order the stored quad (0, 1, 2, 3) is (3, 2, 1, 0); its stored triangles
    // (0, 1, 2) and (0, 2, 3) reversed are (k1, k2, k3) and (k0, k1, k3) here.
    if (n == 3) {
        primitive.indices.insert(primitive.indices.end(), {index[0], index[1], index[2]});
    } else {
        // For the first flat quad of a primitive this stores 1, 2, 3, 0, 1, 3. Both triangles
        // contain corners 1 and 3, the ends of the diagonal.
        primitive.indices.insert(primitive.indices.end(),
                                 {index[1], index[2], index[3], index[0], index[1], index[3]});
    }
}

// The stored order is kept, as a line has no front to turn. No normals are written, even when the
// flags include pfSmooth, so lines meeting at a vertex can share it.
void GltfBuilder::AddLinePolygon(const ModelPolygon& polygon) {
    Primitive& primitive = PrimitiveFor(polygon);
    primitive.indices.push_back(SharedVertex(primitive, polygon.Vertices[0], false));
    primitive.indices.push_back(SharedVertex(primitive, polygon.Vertices[1], false));
}

// The same key for both directions of an edge: the smaller index goes in the upper half, so (5, 3)
// and (3, 5) both give 3 * 65536 + 5 = 196613.
uint32_t EdgeKey(uint16_t a, uint16_t b) {
    return a < b ? uint32_t{a} << 16 | b : uint32_t{b} << 16 | a;
}

// Joins that are no polygon's edge and vertices that nothing uses would be lost otherwise.
void GltfBuilder::AddLooseJoinsAndVertices() {
    // Filled completely before the joins are looked at, so that a join is recognised as an edge
    // whichever polygon it belongs to.
    std::unordered_set<uint32_t> polygonEdges;
    std::vector<bool> used(model_.VertexCount, false);
    for (uint16_t i = 0; i < model_.PolygonCount; ++i) {
        const ModelPolygon& polygon = model_.Polygons[i];
        // The same test as in Gather. A polygon that is not written must not claim its edges, or a
        // join along one of them would vanish from the file.
        if (!UsablePolygon(model_, polygon)) continue;
        const int n = polygon.VertexCount;
        for (int k = 0; k < n; ++k) {
            used[polygon.Vertices[k]] = true;
            // A two-vertex polygon has one edge; k == 1 would only produce the same key again.
            if (n > 2 || k == 0)
                polygonEdges.insert(EdgeKey(polygon.Vertices[k], polygon.Vertices[(k + 1) % n]));
        }
    }
    Primitive joins;
    joins.mode = kModeLines;
    for (uint16_t i = 0; i < model_.JoinCount; ++i) {
        const Join& join = model_.Joins[i];
        if (join.First >= model_.VertexCount || join.Second >= model_.VertexCount) continue;
        used[join.First] = used[join.Second] = true;
        if (join.First == join.Second || polygonEdges.contains(EdgeKey(join.First, join.Second))) continue;
        // Joins that meet share their vertex: 1-2 and 2-3 become three points with the indices 0,
        // 1, 1, 2.
        joins.indices.push_back(SharedVertex(joins, join.First, false));
        joins.indices.push_back(SharedVertex(joins, join.Second, false));
    }
    // Keeps material -1, so Document writes no material, and that is how the reader tells plain
    // joins from two-vertex polygons. An empty primitive is not added, since its accessors would
    // have no elements.
    if (!joins.indices.empty()) primitives_.push_back(std::move(joins));
    Primitive points;
    points.mode = kModePoints;
    for (uint16_t i = 0; i < model_.VertexCount; ++i) {
        if (!used[i]) points.AddPoint(ModelToGltf(model_.Vertices[i].Position));
    }
    if (!points.positions.empty()) primitives_.push_back(std::move(points));
}

// The smooth normals come first because SharedVertex reads them, and a vertex's sum must be
// complete before the first face that uses it is written.
void GltfBuilder::Gather() {
    ComputeSmoothNormals();
    for (uint16_t i = 0; i < model_.PolygonCount; ++i) {
        const ModelPolygon& polygon = model_.Polygons[i];
        if (!UsablePolygon(model_, polygon)) continue;
        if (polygon.VertexCount == 2) {
            AddLinePolygon(polygon);
        } else {
            AddSurface(polygon);
        }
    }
    AddLooseJoinsAndVertices();
}

// ---- the buffer and the JSON -----------------------------------------------------------------

void Append(std::vector<uint8_t>& out, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + bytes);
}

// The colour is for other programs to show; the extras carry the attribute and flags themselves,
// which a colour could not give back, as two attributes may look alike.
Json MaterialJson(const MaterialKey& key) {
    const PaletteColour colour = AttributeColour(key.attribute);
    Json factor = Json::array();
    for (uint8_t c : {colour.red, colour.green, colour.blue}) {
        // The division is done in double, as whole numbers would give 0 for every component below
        // the maximum. A component at kMaxColourComponent comes out as 1.0.
        factor.push_back(SrgbToLinear(double(c) / kMaxColourComponent));
    }
    factor.push_back(1.0);
    Json material = {{"name", "attribute " + std::to_string(key.attribute) +
                                  (key.flags & pfDoubleSided ? " double-sided" : "") +
                                  (key.flags & pfSmooth ? " smooth" : "")},
                     {"pbrMetallicRoughness",
                      {{"baseColorFactor", factor}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.8}}}};
    if (key.flags & pfDoubleSided) material["doubleSided"] = true;
    material["extras"] = {{kExtrasAttribute, key.attribute}, {kExtrasFlags, key.flags}};
    return material;
}

// Builds the JSON and appends the matching bytes to binary, which should arrive empty. Positions,
// normals and indices are collected in three separate streams with accessor offsets relative to
// their own stream, and the streams are then laid end to end as buffer views. An empty bufferUri
// leaves the buffer without a uri, which in a .glb refers to the BIN chunk.
std::string GltfBuilder::Document(const std::string& bufferUri, std::vector<uint8_t>& binary) const {
    // Three views: every position, every normal, every index, each primitive's part an accessor.
    std::vector<uint8_t> positions, normals, indices;
    Json accessors = Json::array();
    Json meshPrimitives = Json::array();
    for (const Primitive& primitive : primitives_) {
        Json attributes;
        // The bounding box of the positions, as the floats stored.
        std::array<float, 3> low{}, high{};
        for (uint32_t v = 0; v < primitive.VertexCount(); ++v) {
            for (int c = 0; c < 3; ++c) {
                const float value = primitive.positions[3 * v + c];
                // The first vertex sets both bounds. Starting from the initial zeros would give a
                // model reaching from 5 to 9 a minimum of 0.
                low[c] = v == 0 ? value : std::min(low[c], value);
                high[c] = v == 0 ? value : std::max(high[c], value);
            }
        }
        // The size before the push is the coming accessor's index. If the first primitive has
        // normals and indices, it takes accessors 0, 1 and 2 and the next one starts at 3.
        attributes["POSITION"] = accessors.size();
        accessors.push_back({{"bufferView", 0},
                             {"byteOffset", positions.size()},
                             {"componentType", kComponentFloat},
                             {"count", primitive.VertexCount()},
                             {"type", "VEC3"},
                             {"min", {low[0], low[1], low[2]}},
                             {"max", {high[0], high[1], high[2]}}});
        Append(positions, primitive.positions.data(), primitive.positions.size() * sizeof(float));
        if (!primitive.normals.empty()) {
            attributes["NORMAL"] = accessors.size();
            accessors.push_back({{"bufferView", 1},
                                 {"byteOffset", normals.size()},
                                 {"componentType", kComponentFloat},
                                 {"count", primitive.VertexCount()},
                                 {"type", "VEC3"}});
            Append(normals, primitive.normals.data(), primitive.normals.size() * sizeof(float));
        }
        Json entry = {{"attributes", attributes}};
        if (!primitive.indices.empty()) {
            entry["indices"] = accessors.size();
            accessors.push_back({{"bufferView", 2},
                                 {"byteOffset", indices.size()},
                                 {"componentType", kComponentUnsignedInt},
                                 {"count", primitive.indices.size()},
                                 {"type", "SCALAR"}});
            Append(indices, primitive.indices.data(), primitive.indices.size() * sizeof(uint32_t));
        }
        if (primitive.material >= 0) entry["material"] = primitive.material;
        entry["mode"] = primitive.mode;
        meshPrimitives.push_back(entry);
    }

    Json document = {{"asset", {{"version", "2.0"}, {"generator", "Vorlin 2.45"}}}};
    // With nothing to draw, the file is a scene without nodes; glTF does not allow empty lists of
    // meshes or accessors. binary stays empty, so the callers add neither a uri nor a BIN chunk.
    if (primitives_.empty()) {
        document["scene"] = 0;
        document["scenes"] = Json::array({Json::object()});
        return document.dump();
    }
    // Views that would be empty are left out; the view numbers above are fixed, so the views
    // present keep their order and the accessors are renumbered to them.
    const std::vector<uint8_t>* parts[] = {&positions, &normals, &indices};
    const int targets[] = {34962, 34962, 34963};
    // A model with only lines has no normals: viewNumber becomes 0, -1, 1 and the index accessors
    // move from view 2 to view 1. The -1 reaches no accessor, because an accessor is made only
    // together with data for its stream.
    int viewNumber[3] = {-1, -1, -1};
    Json views = Json::array();
    for (int k = 0; k < 3; ++k) {
        if (parts[k]->empty()) continue;
        viewNumber[k] = static_cast<int>(views.size());
        // The offset is read before the stream is added. No padding is needed between views, as
        // all three streams consist of 4-byte values and end on a multiple of 4.
        Json view = {{"buffer", 0}, {"byteOffset", binary.size()}, {"byteLength", parts[k]->size()}};
        // Vertex attributes that share a view must say their stride; indices must not.
        if (targets[k] == 34962) view["byteStride"] = 3 * sizeof(float);
        view["target"] = targets[k];
        views.push_back(view);
        binary.insert(binary.end(), parts[k]->begin(), parts[k]->end());
    }
    for (Json& accessor : accessors) accessor["bufferView"] = viewNumber[accessor["bufferView"].get<int>()];

    Json materials = Json::array();
    // Written in the order of materials_, which the material numbers in the primitives count on.
    for (const MaterialKey& key : materials_) materials.push_back(MaterialJson(key));
    Json scene = Json::object(), node = Json::object(), mesh = Json::object();
    scene["nodes"] = Json::array({0});
    node["mesh"] = 0;
    node["name"] = "Vorlin object";
    mesh["primitives"] = meshPrimitives;
    mesh["name"] = "Vorlin object";
    document["scene"] = 0;
    document["scenes"] = Json::array({scene});
    document["nodes"] = Json::array({node});
    document["meshes"] = Json::array({mesh});
    if (!materials.empty()) document["materials"] = materials;
    document["accessors"] = accessors;
    document["bufferViews"] = views;
    Json buffer = {{"byteLength", binary.size()}};
    if (!bufferUri.empty()) buffer["uri"] = bufferUri;
    document["buffers"] = Json::array({buffer});
    return document.dump();
}

// ---- the container ---------------------------------------------------------------------------

void PutWord(std::string& out, uint32_t value) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(value >> (8 * k)));
}

// Lays out header, JSON chunk and BIN chunk. Chunks must end on 4-byte boundaries, so the JSON is
// padded with spaces before any length is taken, and the binary with zeros. 801 bytes of JSON and
// 72 of binary give 12 + 8 + 804 + 8 + 72 = 904.
std::string GlbFile(std::string json, const std::vector<uint8_t>& binary) {
    while (json.size() % 4 != 0) json.push_back(' ');
    // Rounds up to a multiple of 4: 45 becomes 48, and 48 stays 48.
    const size_t binaryPadded = (binary.size() + 3) / 4 * 4;
    const size_t total = kGlbHeaderBytes + kGlbChunkHeaderBytes + json.size() +
                         (binary.empty() ? 0 : kGlbChunkHeaderBytes + binaryPadded);
    std::string out;
    out.reserve(total);
    PutWord(out, kGlbMagic);
    PutWord(out, kGlbVersion);
    PutWord(out, static_cast<uint32_t>(total));
    PutWord(out, static_cast<uint32_t>(json.size()));
    PutWord(out, kGlbChunkJson);
    out += json;
    if (!binary.empty()) {
        // The length given is the padded one, so a reader that steps over the chunk lands exactly
        // at the end of the file.
        PutWord(out, static_cast<uint32_t>(binaryPadded));
        PutWord(out, kGlbChunkBin);
        out.append(reinterpret_cast<const char*>(binary.data()), binary.size());
        out.append(binaryPadded - binary.size(), '\0');
    }
    return out;
}

// Turns every three bytes into four digits of 6 bits. Bytes missing at the end count as zero and
// their digits become '=': the single byte 0x4D gives "TQ==". Empty input gives an empty string.
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t a = bytes[i];
        const uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const uint32_t word = a << 16 | b << 8 | c;
        out.push_back(kDigits[word >> 18 & 63]);
        out.push_back(kDigits[word >> 12 & 63]);
        out.push_back(i + 1 < bytes.size() ? kDigits[word >> 6 & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kDigits[word & 63] : '=');
    }
    return out;
}

bool EndsWithGltf(const std::string& name) {
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 5);
    // Folds only A to Z, independent of the locale, so "MODEL.GLTF" counts as well.
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".gltf";
}

}  // namespace

// ---- SaveGltfFile ----------------------------------------------------------------------------

void SaveGltfFile(const std::string& fileName, const Model& model) {
    GltfBuilder builder(model);
    builder.Gather();
    std::string bytes;
    std::vector<uint8_t> binary;
    if (EndsWithGltf(fileName)) {
        // The buffer's size is only known once the JSON is built, so it is built twice.
        std::vector<uint8_t> probe;
        // Only the bytes are wanted from this first run; its JSON, still without the uri, is
        // dropped.
        builder.Document("", probe);
        // The second run gets a vector of its own because Document appends: handing it probe again
        // would shift every view behind the old bytes. What it puts in binary equals probe and is
        // not needed further, the data being in the uri already.
        bytes = builder.Document(probe.empty() ? "" : "data:application/octet-stream;base64," + Base64(probe),
                                 binary);
    } else {
        const std::string json = builder.Document("", binary);
        bytes = GlbFile(json, binary);
    }
    // The whole file has been put together in memory by now, so this is the only step that touches
    // the disk.
    if (!WriteWholeFile(fileName, bytes)) ModelError = meFileError;
}
