// The glTF reader. Sections: limits, JSON access, the container and the buffers, node
// transforms, accessors, the primitives of the scene, adding to the model, LoadGltfFile.
//
// The reader works in two passes. The first parses the file, walks the scene, loads the buffers
// it needs and checks every accessor, bufferView, offset, stride, count and index against them,
// without touching the model; anything wrong refuses the file there. The second adds vertices,
// polygons and joins, and can fail only on the model's capacities or a coordinate too large.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/FileError.h"
#include "formats/GltfFile.h"
#include "formats/GltfSupport.h"
#include "formats/ReaderSupport.h"
#include "host/Disk.h"

static_assert(std::endian::native == std::endian::little, "buffers are read in the host's byte order");

namespace {

using Json = nlohmann::json;

// ---- limits ----------------------------------------------------------------------------------

// Every size and count in the file is outside input; these bound what a hostile file can make
// the reader allocate or do.
constexpr int64_t kMaxFileBytes = int64_t{128} << 20;         // the file itself, each buffer
constexpr int64_t kMaxBufferBytesTotal = int64_t{256} << 20;  // all buffers read
constexpr int64_t kMaxJsonBytes = int64_t{16} << 20;
constexpr int kMaxJsonDepth = 64;
constexpr int kMaxNodeDepth = 64;
constexpr int kMaxNodeVisits = 1 << 16;
constexpr size_t kMaxInstances = size_t{1} << 18;       // placements of primitives
constexpr int64_t kMaxElementReads = int64_t{1} << 25;  // indices (or vertices) of all primitives
constexpr uint64_t kMaxCount = uint64_t{1} << 32;

// The file is refused as not understood / a file it needs cannot be opened. Thrown inside the
// reader only and caught in LoadGltfFile.
struct Refused {};
struct BufferMissing {};

[[noreturn]] void Refuse() {
    throw Refused{};
}

// ---- JSON access -----------------------------------------------------------------------------

// A member of an object, or nullptr when absent; a value that is no object refuses.
const Json* Member(const Json& object, const char* name) {
    if (!object.is_object()) Refuse();
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

uint64_t Unsigned(const Json& value, uint64_t limit) {
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v < limit) return v;
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= 0 && uint64_t(v) < limit) return uint64_t(v);
    }
    Refuse();
}

uint64_t UnsignedMember(const Json& object, const char* name, uint64_t limit, uint64_t absent) {
    const Json* value = Member(object, name);
    return value ? Unsigned(*value, limit) : absent;
}

double Number(const Json& value) {
    if (!value.is_number()) Refuse();
    const double v = value.get<double>();
    if (!std::isfinite(v)) Refuse();
    return v;
}

// The array member of the document (an empty array when absent).
const Json& ArrayMember(const Json& object, const char* name) {
    static const Json kEmpty = Json::array();
    const Json* value = Member(object, name);
    if (!value) return kEmpty;
    if (!value->is_array()) Refuse();
    return *value;
}

// Element index of the named top-level array.
const Json& Element(const Json& array, uint64_t index) {
    if (index >= array.size()) Refuse();
    return array[index];
}

// The nesting of arrays and objects, counted before parsing so that no input can take the
// parser or the destruction of its result deep into the stack.
bool NestingWithin(const char* text, size_t size, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// ---- the container and the buffers -----------------------------------------------------------

// Reads a whole file of at most kMaxFileBytes; false when it cannot be opened.
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes) {
    host::File file;
    if (!file.Open(name, host::FileAccess::read)) return false;
    const int64_t size = file.Size();
    if (size < 0) return false;
    if (size > kMaxFileBytes) Refuse();
    bytes.resize(static_cast<size_t>(size));
    int64_t done = 0;
    while (done < size) {
        const int64_t got = file.Read(bytes.data() + done, size - done);
        if (got <= 0) return false;
        done += got;
    }
    return true;
}

uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::vector<uint8_t> DecodeBase64(const std::string& text, size_t start) {
    std::vector<uint8_t> out;
    out.reserve((text.size() - start) / 4 * 3);
    uint32_t word = 0;
    int bits = 0;
    size_t i = start;
    for (; i < text.size() && text[i] != '='; ++i) {
        const int digit = Base64Digit(text[i]);
        if (digit < 0) Refuse();
        word = (word << 6 | uint32_t(digit)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(word >> bits));
        }
    }
    for (; i < text.size(); ++i) {
        if (text[i] != '=') Refuse();
    }
    return out;
}

// A neighbouring buffer's name: a relative URI with percent escapes, resolved beside the file.
// Absolute names, other schemes and ".." are refused, so a file cannot reach outside its folder.
std::string NeighbourName(const std::string& fileName, const std::string& uri) {
    std::string name;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%') {
            if (i + 2 >= uri.size()) Refuse();
            const std::string hex = uri.substr(i + 1, 2);
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            if (end != hex.c_str() + 2) Refuse();
            name.push_back(static_cast<char>(value));
            i += 2;
        } else {
            name.push_back(uri[i]);
        }
    }
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find(':') != std::string::npos) {
        Refuse();
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) Refuse();
        start = slash + 1;
    }
    const size_t folder = fileName.rfind('/');
    return folder == std::string::npos ? name : fileName.substr(0, folder + 1) + name;
}

// ---- node transforms -------------------------------------------------------------------------

// A column-major 4x4 matrix, as glTF writes them.
using Matrix = std::array<double, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            m[column * 4 + row] = sum;
        }
    }
    return m;
}

double Determinant3(const Matrix& m) {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

template <size_t N>
std::array<double, N> Numbers(const Json& value) {
    if (!value.is_array() || value.size() != N) Refuse();
    std::array<double, N> numbers{};
    for (size_t i = 0; i < N; ++i) numbers[i] = Number(value[i]);
    return numbers;
}

// The node's local transform: its matrix, or translation * rotation * scale.
Matrix LocalTransform(const Json& node) {
    if (const Json* matrix = Member(node, "matrix")) return Numbers<16>(*matrix);
    Matrix m = kIdentity;
    if (const Json* rotation = Member(node, "rotation")) {
        auto q = Numbers<4>(*rotation);
        const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        if (!(length > 1e-12)) Refuse();
        for (double& c : q) c /= length;
        const double x = q[0], y = q[1], z = q[2], w = q[3];
        m = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             0,
             0,
             0,
             1};
    }
    if (const Json* scale = Member(node, "scale")) {
        const auto s = Numbers<3>(*scale);
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row) m[column * 4 + row] *= s[column];
        }
    }
    if (const Json* translation = Member(node, "translation")) {
        const auto t = Numbers<3>(*translation);
        m[12] = t[0];
        m[13] = t[1];
        m[14] = t[2];
    }
    return m;
}

// ---- accessors -------------------------------------------------------------------------------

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

int ComponentBytes(int componentType) {
    switch (componentType) {
        case kComponentByte:
        case kComponentUnsignedByte:
            return 1;
        case kComponentShort:
        case kComponentUnsignedShort:
            return 2;
        case kComponentUnsignedInt:
        case kComponentFloat:
            return 4;
    }
    Refuse();
}

int TypeComponents(const std::string& type) {
    static const std::pair<const char*, int> kTypes[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4},
                                                         {"MAT2", 4},   {"MAT3", 9}, {"MAT4", 16}};
    for (const auto& [name, components] : kTypes) {
        if (type == name) return components;
    }
    Refuse();
}

// ---- the primitives of the scene -------------------------------------------------------------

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

// Separates a .glb into its JSON and binary chunks; any other file is JSON text.
void GltfDocument::Split() {
    const uint8_t* text = file_.data();
    uint64_t textBytes = file_.size();
    if (file_.size() >= 4 && Word(file_.data()) == kGlbMagic) {
        isGlb_ = true;
        if (file_.size() < kGlbHeaderBytes + kGlbChunkHeaderBytes) Refuse();
        if (Word(&file_[4]) != kGlbVersion || Word(&file_[8]) != file_.size()) Refuse();
        uint64_t position = kGlbHeaderBytes;
        bool first = true;
        while (position + kGlbChunkHeaderBytes <= file_.size()) {
            const uint64_t length = Word(&file_[position]);
            const uint32_t type = Word(&file_[position + 4]);
            position += kGlbChunkHeaderBytes;
            if (length > file_.size() - position) Refuse();
            if (first) {
                if (type != kGlbChunkJson) Refuse();
                text = &file_[position];
                textBytes = length;
            } else if (type == kGlbChunkBin && binary_ == nullptr) {
                binary_ = file_.data() + position;
                binaryBytes_ = length;
            }
            first = false;
            position += length;
        }
        if (first) Refuse();
    } else if (textBytes >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) {
        text += 3;  // a byte order mark, which some writers put before the text
        textBytes -= 3;
    }
    if (textBytes > uint64_t(kMaxJsonBytes)) Refuse();
    const char* chars = reinterpret_cast<const char*>(text);
    if (!NestingWithin(chars, textBytes, kMaxJsonDepth)) Refuse();
    json_ = Json::parse(chars, chars + textBytes, nullptr, false);
    if (json_.is_discarded() || !json_.is_object()) Refuse();
}

const std::vector<uint8_t>& GltfDocument::Buffer(uint64_t index) {
    const Json& buffer = Element(ArrayMember(json_, "buffers"), index);
    if (bufferLoaded_[index]) return buffers_[index];
    const uint64_t declared = UnsignedMember(buffer, "byteLength", uint64_t(kMaxFileBytes) + 1, 0);
    if (declared == 0) Refuse();
    std::vector<uint8_t> bytes;
    const Json* uri = Member(buffer, "uri");
    if (uri == nullptr) {
        // Only the first buffer of a .glb may live in the binary chunk.
        if (!isGlb_ || index != 0 || binary_ == nullptr) Refuse();
        bytes.assign(binary_, binary_ + binaryBytes_);
    } else {
        if (!uri->is_string()) Refuse();
        const std::string& text = uri->get_ref<const std::string&>();
        if (text.rfind("data:", 0) == 0) {
            const size_t comma = text.find(',');
            // "data:<media type>;base64," and the digits.
            if (comma == std::string::npos || comma < 12 || text.compare(comma - 7, 7, ";base64") != 0)
                Refuse();
            bytes = DecodeBase64(text, comma + 1);
        } else if (!ReadWholeFile(NeighbourName(fileName_, text), bytes)) {
            throw BufferMissing{};
        }
    }
    if (bytes.size() < declared) Refuse();
    bytes.resize(declared);
    bufferBytes_ += int64_t(declared);
    if (bufferBytes_ > kMaxBufferBytesTotal) Refuse();
    buffers_[index] = std::move(bytes);
    bufferLoaded_[index] = true;
    return buffers_[index];
}

// The accessor's elements, every one of them checked to lie inside its bufferView and buffer.
AccessorData GltfDocument::Accessor(uint64_t index, int components, bool isIndex) {
    const Json& accessor = Element(ArrayMember(json_, "accessors"), index);
    if (Member(accessor, "sparse") != nullptr) Refuse();
    const Json* viewIndex = Member(accessor, "bufferView");
    if (viewIndex == nullptr) Refuse();
    const Json* type = Member(accessor, "type");
    if (type == nullptr || !type->is_string() || TypeComponents(type->get<std::string>()) != components)
        Refuse();
    AccessorData data;
    data.componentType = static_cast<int>(UnsignedMember(accessor, "componentType", 1 << 16, 0));
    if (isIndex
            ? data.componentType != kComponentUnsignedByte && data.componentType != kComponentUnsignedShort &&
                  data.componentType != kComponentUnsignedInt
            : data.componentType != kComponentFloat) {
        Refuse();
    }
    data.count = UnsignedMember(accessor, "count", kMaxCount, 0);
    if (data.count == 0) Refuse();
    const uint64_t offset = UnsignedMember(accessor, "byteOffset", kMaxCount, 0);

    const Json& view = Element(ArrayMember(json_, "bufferViews"), Unsigned(*viewIndex, kMaxCount));
    const uint64_t bufferIndex = UnsignedMember(view, "buffer", kMaxCount, kMaxCount);
    const uint64_t viewOffset = UnsignedMember(view, "byteOffset", kMaxCount, 0);
    const uint64_t viewLength = UnsignedMember(view, "byteLength", kMaxCount, 0);
    const uint64_t elementBytes = uint64_t(ComponentBytes(data.componentType)) * components;
    data.stride = UnsignedMember(view, "byteStride", 256, elementBytes);
    if (data.stride < elementBytes) Refuse();
    const std::vector<uint8_t>& buffer = Buffer(bufferIndex);
    if (viewOffset + viewLength > buffer.size()) Refuse();
    if (offset + (data.count - 1) * data.stride + elementBytes > viewLength) Refuse();
    data.base = buffer.data() + viewOffset + offset;
    return data;
}

void GltfDocument::Material(const Json* index, PrimitiveInfo& info) {
    info.hasMaterial = index != nullptr;
    // The default material is white and single-sided.
    double colour[3] = {1, 1, 1};
    if (index != nullptr) {
        const Json& material = Element(ArrayMember(json_, "materials"), Unsigned(*index, kMaxCount));
        if (const Json* pbr = Member(material, "pbrMetallicRoughness")) {
            if (const Json* factor = Member(*pbr, "baseColorFactor")) {
                const auto rgba = Numbers<4>(*factor);
                for (int c = 0; c < 3; ++c) colour[c] = rgba[c];
            }
        }
        if (const Json* doubleSided = Member(material, "doubleSided")) {
            if (!doubleSided->is_boolean()) Refuse();
            if (doubleSided->get<bool>()) info.flags |= pfDoubleSided;
        }
        // Our own files name the attribute and the surface flags.
        if (const Json* extras = Member(material, "extras"); extras != nullptr && extras->is_object()) {
            const Json* attribute = Member(*extras, kExtrasAttribute);
            const Json* flags = Member(*extras, kExtrasFlags);
            if (attribute != nullptr && flags != nullptr) {
                info.attribute = static_cast<uint8_t>(Unsigned(*attribute, 256));
                info.flags = static_cast<uint16_t>(Unsigned(*flags, 1 << 16) & kGltfSurfaceFlags);
                return;
            }
        }
    }
    int component[3];
    for (int c = 0; c < 3; ++c) {
        const double linear = colour[c] < 0 ? 0 : colour[c] > 1 ? 1 : colour[c];
        component[c] = static_cast<int>(std::lround(LinearToSrgb(linear) * kMaxColourComponent));
    }
    info.attribute = NearestAttribute(component[0], component[1], component[2]);
}

size_t GltfDocument::PrimitiveFor(const Json& primitive) {
    if (auto known = primitiveIndex_.find(&primitive); known != primitiveIndex_.end()) return known->second;
    PrimitiveInfo info;
    info.mode = static_cast<int>(UnsignedMember(primitive, "mode", 256, kModeTriangles));
    if (info.mode > kModeTriangleFan) Refuse();
    const Json* attributes = Member(primitive, "attributes");
    if (attributes == nullptr) Refuse();
    const Json* position = Member(*attributes, "POSITION");
    if (position == nullptr) Refuse();
    const uint64_t positionAccessor = Unsigned(*position, kMaxCount);
    info.positions = Accessor(positionAccessor, 3, false);
    if (const Json* indices = Member(primitive, "indices")) {
        info.indexed = true;
        info.indices = Accessor(Unsigned(*indices, kMaxCount), 1, true);
    }
    elementReads_ += int64_t(info.ElementCount());
    if (elementReads_ > kMaxElementReads) Refuse();
    // Each accessor is looked at once, however many primitives share it.
    if (checkedPositions_.insert(positionAccessor).second) {
        for (uint64_t i = 0; i < info.positions.count; ++i) {
            const GltfPoint p = info.positions.Position(i);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) Refuse();
        }
    }
    if (info.indexed) {
        for (uint64_t i = 0; i < info.indices.count; ++i) {
            if (info.indices.Index(i) >= info.positions.count) Refuse();
        }
    }
    Material(Member(primitive, "material"), info);
    primitives.push_back(info);
    primitiveIndex_.emplace(&primitive, primitives.size() - 1);
    return primitives.size() - 1;
}

void GltfDocument::AddMesh(uint64_t index, const Matrix& world) {
    const Json& mesh = Element(ArrayMember(json_, "meshes"), index);
    const Json* list = Member(mesh, "primitives");
    if (list == nullptr || !list->is_array()) Refuse();
    for (const Json& primitive : *list) {
        const size_t info = PrimitiveFor(primitive);
        // Each placement of a primitive is read again, which the budget counts as well.
        elementReads_ += int64_t(primitives[info].ElementCount());
        if (elementReads_ > kMaxElementReads || instances.size() >= kMaxInstances) Refuse();
        instances.push_back(Instance{info, world});
    }
}

void GltfDocument::VisitNode(uint64_t index, const Matrix& parent, int depth) {
    // A hierarchy deeper than this is a cycle or made to exhaust the reader.
    if (depth > kMaxNodeDepth || ++nodeVisits_ > kMaxNodeVisits) Refuse();
    const Json& node = Element(ArrayMember(json_, "nodes"), index);
    const Matrix world = Multiply(parent, LocalTransform(node));
    if (const Json* mesh = Member(node, "mesh")) AddMesh(Unsigned(*mesh, kMaxCount), world);
    for (const Json& child : ArrayMember(node, "children"))
        VisitNode(Unsigned(child, kMaxCount), world, depth + 1);
}

bool GltfDocument::Prepare() {
    if (!ReadWholeFile(fileName_, file_)) return false;
    Split();
    const Json* asset = Member(json_, "asset");
    if (asset == nullptr) Refuse();
    const Json* version = Member(*asset, "version");
    if (version == nullptr || !version->is_string() || version->get<std::string>().rfind("2.", 0) != 0)
        Refuse();
    if (const Json* minVersion = Member(*asset, "minVersion")) {
        if (!minVersion->is_string() || minVersion->get<std::string>() != "2.0") Refuse();
    }
    // Every required extension changes what the data means (compression, quantized positions):
    // none of them is read here.
    if (!ArrayMember(json_, "extensionsRequired").empty()) Refuse();
    const size_t bufferCount = ArrayMember(json_, "buffers").size();
    buffers_.resize(bufferCount);
    bufferLoaded_.assign(bufferCount, false);

    const Json& scenes = ArrayMember(json_, "scenes");
    const Json& nodes = ArrayMember(json_, "nodes");
    if (!scenes.empty()) {
        const Json& scene = Element(scenes, UnsignedMember(json_, "scene", kMaxCount, 0));
        for (const Json& node : ArrayMember(scene, "nodes"))
            VisitNode(Unsigned(node, kMaxCount), kIdentity, 0);
    } else if (!nodes.empty()) {
        // Without a scene, every node that is no other node's child is a root.
        std::vector<bool> isChild(nodes.size(), false);
        for (const Json& node : nodes) {
            for (const Json& child : ArrayMember(node, "children"))
                isChild[Unsigned(child, nodes.size())] = true;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!isChild[i]) VisitNode(i, kIdentity, 0);
        }
    } else {
        const Json& meshes = ArrayMember(json_, "meshes");
        for (size_t i = 0; i < meshes.size(); ++i) AddMesh(i, kIdentity);
    }
    return true;
}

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
