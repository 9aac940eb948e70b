// The glTF reader's first pass: the file parsed and every part of it the second pass reads
// checked, without touching the model. Sections: limits, JSON access, the container and the
// buffers, node transforms, accessors, the primitives of the scene.
#include "formats/GltfDocument.h"

#include <bit>
#include <cmath>

#include "host/Disk.h"

static_assert(std::endian::native == std::endian::little, "buffers are read in the host's byte order");

namespace gltf_reading {
namespace {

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
// An exclusive limit that also keeps the 64-bit arithmetic in Accessor from wrapping: with a count
// below 2^32 and a stride below 256, (count - 1) * stride stays below 2^40.
constexpr uint64_t kMaxCount = uint64_t{1} << 32;

// Leaves the whole first pass by exception, from any depth of the node walk. Because it is
// [[noreturn]], functions such as Unsigned and ComponentBytes can end in a call to it without
// returning a value.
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

// The limit is exclusive, so a caller indexing an array can pass its size. The parser keeps
// non-negative integers as unsigned; the signed branch takes an integer held the other way. A
// number written with a fraction, such as 3.0, is neither and refuses.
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

// The absent value is returned without being held against the limit, which lets a caller pass an
// impossible value to mark a missing member.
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
    // Static because the function returns a reference, which must outlive the call; callers loop
    // over it and ask for its size.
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
    // Brackets inside strings do not count: {"a":"[["} reaches depth 1, not 3. This has to follow
    // the string rules of JSON closely enough to find where each string ends, but it need not
    // check the text, since the parser does that afterwards.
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
    // The size is judged before the buffer is resized, so an oversized file costs no allocation.
    // It refuses, while a file that cannot be opened or read to its end gives false, which the
    // callers report differently.
    if (size > kMaxFileBytes) Refuse();
    bytes.resize(static_cast<size_t>(size));
    int64_t done = 0;
    while (done < size) {
        const int64_t got = file.Read(bytes.data() + done, size - done);
        // A read that yields nothing before the expected size would otherwise repeat forever.
        if (got <= 0) return false;
        done += got;
    }
    return true;
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects six bits a digit and emits a byte whenever eight or more are waiting. For "TWFu" the
// first two digits, 19 and 22, make 1238 with 12 bits; shifting out the 4 left over gives 77, the
// letter M, and the 4 bits stay for the next byte. Bits left at the end that do not fill a byte
// are dropped, so missing padding is accepted.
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
    // Once padding has begun, nothing but padding may follow.
    for (; i < text.size(); ++i) {
        if (text[i] != '=') Refuse();
    }
    return out;
}

// A neighbouring buffer's name: a relative URI with percent escapes, resolved beside the file.
// Absolute names, other schemes and ".." are refused, so a file cannot reach outside its folder.
std::string NeighbourName(const std::string& fileName, const std::string& uri) {
    // The escapes are decoded first and the checks run on the result, so "%2E%2E/a.bin" is judged
    // as "../a.bin". Checking the undecoded text would miss it.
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
    // The colon test covers both URI schemes and drive letters, and the test for a zero byte
    // catches a decoded "%00", which would cut the name short where it is used as a C string.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find(':') != std::string::npos) {
        Refuse();
    }
    size_t start = 0;
    // Walks the name one segment at a time, so only a whole segment of ".." refuses: "a/../b"
    // does, "a..b" does not. The condition includes start == size so that the empty segment after
    // a final slash is handled like the others.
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

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Matrices are stored by columns: the element at a row and column is m[column * 4 + row], and the
// translation is in m[12] to m[14]. The product applies b first and then a, which is why a node's
// world transform is Multiply(parent, local).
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

}  // namespace

// The determinant of the upper left 3 by 3 part, leaving the translation out. It is negative when
// the transform mirrors, as a scale of (-1, 1, 1) does, and zero when it flattens space.
double Determinant3(const Matrix& m) {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

namespace {

template <size_t N>
std::array<double, N> Numbers(const Json& value) {
    if (!value.is_array() || value.size() != N) Refuse();
    std::array<double, N> numbers{};
    for (size_t i = 0; i < N; ++i) numbers[i] = Number(value[i]);
    return numbers;
}

// The node's local transform: its matrix, or translation * rotation * scale.
Matrix LocalTransform(const Json& node) {
    // A matrix takes precedence, and any rotation, scale or translation beside it is ignored. The
    // file lists its 16 numbers by columns, the order used here, so they are taken over as they
    // stand.
    if (const Json* matrix = Member(node, "matrix")) return Numbers<16>(*matrix);
    Matrix m = kIdentity;
    if (const Json* rotation = Member(node, "rotation")) {
        auto q = Numbers<4>(*rotation);
        const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        // The quaternion is normalised below, so one with hardly any length has no usable
        // direction and would mean dividing by about zero. For example (0, 0, 1, 1) becomes (0, 0,
        // 0.707, 0.707), and the first column of the matrix comes out as (0, 1, 0): a quarter turn
        // about z that takes x to y.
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
        // Scaling the columns, not the rows, multiplies the scale on the right of the rotation, so
        // a point is scaled along the node's own axes before it is turned.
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

}  // namespace

// Separates a .glb into its JSON and binary chunks; any other file is JSON text.
void GltfDocument::Split() {
    const uint8_t* text = file_.data();
    uint64_t textBytes = file_.size();
    if (file_.size() >= 4 && Word(file_.data()) == kGlbMagic) {
        isGlb_ = true;
        // A .glb needs at least its header and one chunk header; the words read below rely on
        // these bytes being there.
        if (file_.size() < kGlbHeaderBytes + kGlbChunkHeaderBytes) Refuse();
        if (Word(&file_[4]) != kGlbVersion || Word(&file_[8]) != file_.size()) Refuse();
        uint64_t position = kGlbHeaderBytes;
        bool first = true;
        // The loop condition keeps position within the file, so the subtraction in the length
        // check cannot wrap. The first chunk must be the JSON, the first binary chunk after it is
        // remembered, and chunks of other types are stepped over.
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
                // Points into file_ without copying, so file_ must stay unchanged until Buffer has
                // copied the bytes out.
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
    // The order matters: size first, then nesting, and the parser only sees text that passed both.
    if (textBytes > uint64_t(kMaxJsonBytes)) Refuse();
    const char* chars = reinterpret_cast<const char*>(text);
    if (!NestingWithin(chars, textBytes, kMaxJsonDepth)) Refuse();
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line turns into a refusal.
    json_ = Json::parse(chars, chars + textBytes, nullptr, false);
    if (json_.is_discarded() || !json_.is_object()) Refuse();
}

// Loads a buffer on first use and keeps it. Accessors hold raw pointers into the bytes, so a
// loaded buffer must not be resized or replaced while the document is in use, and each is filled
// only once. The Element call also proves the index to be in range for bufferLoaded_ and buffers_,
// which have the same size as the "buffers" array.
const std::vector<uint8_t>& GltfDocument::Buffer(uint64_t index) {
    const Json& buffer = Element(ArrayMember(json_, "buffers"), index);
    if (bufferLoaded_[index]) return buffers_[index];
    // The limit is exclusive, so the 1 added lets a buffer be exactly kMaxFileBytes long. A
    // missing length becomes 0 and refuses.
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
            // The shortest accepted start is "data:;base64,", whose comma is at position 12; from
            // there on, comma - 7 cannot reach back into "data:".
            const size_t comma = text.find(',');
            // "data:<media type>;base64," and the digits.
            if (comma == std::string::npos || comma < 12 || text.compare(comma - 7, 7, ";base64") != 0)
                Refuse();
            bytes = DecodeBase64(text, comma + 1);
        } else if (!ReadWholeFile(NeighbourName(fileName_, text), bytes)) {
            throw BufferMissing{};
        }
    }
    // Too few bytes refuse, while extra ones are cut off: a binary chunk of 12 bytes with a
    // declared length of 10 keeps 10. Views are then checked against the declared length, not
    // against padding.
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
    // Only the component count is compared, which is enough for the two counts asked for here: 1
    // fits only SCALAR and 3 fits only VEC3.
    if (type == nullptr || !type->is_string() || TypeComponents(type->get<std::string>()) != components)
        Refuse();
    AccessorData data;
    data.componentType = static_cast<int>(UnsignedMember(accessor, "componentType", 1 << 16, 0));
    // Indices must be unsigned integers and positions must be floats. Quantized positions
    // therefore refuse here too, even in a file that does not list the extension they need.
    if (isIndex
            ? data.componentType != kComponentUnsignedByte && data.componentType != kComponentUnsignedShort &&
                  data.componentType != kComponentUnsignedInt
            : data.componentType != kComponentFloat) {
        Refuse();
    }
    data.count = UnsignedMember(accessor, "count", kMaxCount, 0);
    // Besides having nothing to read, a count of 0 would make count - 1 wrap in the bounds check
    // below.
    if (data.count == 0) Refuse();
    const uint64_t offset = UnsignedMember(accessor, "byteOffset", kMaxCount, 0);

    const Json& view = Element(ArrayMember(json_, "bufferViews"), Unsigned(*viewIndex, kMaxCount));
    // A view without a buffer gets kMaxCount, an index that Element refuses when Buffer looks it
    // up.
    const uint64_t bufferIndex = UnsignedMember(view, "buffer", kMaxCount, kMaxCount);
    const uint64_t viewOffset = UnsignedMember(view, "byteOffset", kMaxCount, 0);
    const uint64_t viewLength = UnsignedMember(view, "byteLength", kMaxCount, 0);
    const uint64_t elementBytes = uint64_t(ComponentBytes(data.componentType)) * components;
    // Without a byteStride the elements are packed tightly. A given stride smaller than an
    // element, 0 included, refuses, as its elements would overlap.
    data.stride = UnsignedMember(view, "byteStride", 256, elementBytes);
    if (data.stride < elementBytes) Refuse();
    const std::vector<uint8_t>& buffer = Buffer(bufferIndex);
    if (viewOffset + viewLength > buffer.size()) Refuse();
    // Tests where the last element ends, without asking for stride padding after it. Three
    // positions of 12 bytes with stride 16 and offset 4 need 4 + 2 * 16 + 12 = 48 bytes, although
    // 4 + 3 * 16 would be 52.
    if (offset + (data.count - 1) * data.stride + elementBytes > viewLength) Refuse();
    data.base = buffer.data() + viewOffset + offset;
    return data;
}

// Settles the attribute and flags of a primitive in one of two ways: exactly, from the extras that
// name both, or by the attribute nearest to the base colour. A missing material and a material
// without a colour both end up as white.
void GltfDocument::Material(const Json* index, PrimitiveInfo& info) {
    info.hasMaterial = index != nullptr;
    // The default material is white and single-sided.
    double colour[3] = {1, 1, 1};
    if (index != nullptr) {
        const Json& material = Element(ArrayMember(json_, "materials"), Unsigned(*index, kMaxCount));
        if (const Json* pbr = Member(material, "pbrMetallicRoughness")) {
            if (const Json* factor = Member(*pbr, "baseColorFactor")) {
                // The fourth number, alpha, must be present and finite but is not used.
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
            // Both members are needed; with only one, the colour decides as for any other file.
            // The stored flags replace a pfDoubleSided set above instead of adding to it, and the
            // mask drops bits that are not surface flags.
            if (attribute != nullptr && flags != nullptr) {
                info.attribute = static_cast<uint8_t>(Unsigned(*attribute, 256));
                info.flags = static_cast<uint16_t>(Unsigned(*flags, 1 << 16) & kGltfSurfaceFlags);
                return;
            }
        }
    }
    int component[3];
    for (int c = 0; c < 3; ++c) {
        // The factor is clamped to 0..1 and converted, because glTF gives it in linear light,
        // while the attribute is matched on sRGB components scaled to kMaxColourComponent.
        const double linear = colour[c] < 0 ? 0 : colour[c] > 1 ? 1 : colour[c];
        component[c] = static_cast<int>(std::lround(LinearToSrgb(linear) * kMaxColourComponent));
    }
    info.attribute = NearestAttribute(component[0], component[1], component[2]);
}

// Checks a primitive once and remembers it by the address of its JSON node, so a mesh placed by
// many nodes is not checked again. This relies on json_ staying untouched after parsing and on the
// access functions returning references: a copied node would have a new address and never be
// found.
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
    // Charged before the index loop below runs, so the budget also limits the checking itself.
    // AddMesh charges again for each placement: a primitive of 300 elements placed twice costs 300
    // + 2 * 300 = 900.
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
        // With every index proved to be below the position count, positions can later be fetched
        // by index without another check.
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
        // An instance keeps the primitive's index rather than a pointer, since primitives may
        // still grow and move its elements.
        instances.push_back(Instance{info, world});
    }
}

// Walks the hierarchy depth first and passes the accumulated transform down. The two limits catch
// different things: a node that is its own child runs into the depth limit, while nodes shared by
// several parents multiply the visits. A chain of 17 nodes, each naming the next one twice, is
// only 16 deep but would take 2^17 - 1 = 131071 visits, above the 65536 allowed.
void GltfDocument::VisitNode(uint64_t index, const Matrix& parent, int depth) {
    // A hierarchy deeper than this is a cycle or made to exhaust the reader.
    if (depth > kMaxNodeDepth || ++nodeVisits_ > kMaxNodeVisits) Refuse();
    const Json& node = Element(ArrayMember(json_, "nodes"), index);
    const Matrix world = Multiply(parent, LocalTransform(node));
    if (const Json* mesh = Member(node, "mesh")) AddMesh(Unsigned(*mesh, kMaxCount), world);
    for (const Json& child : ArrayMember(node, "children"))
        VisitNode(Unsigned(child, kMaxCount), world, depth + 1);
}

// Runs the whole pass and returns false only when the main file cannot be read. Contents that do
// not fit throw Refused, and a neighbouring buffer that cannot be read throws BufferMissing. On
// true, primitives and instances hold what the scene places.
bool GltfDocument::Prepare() {
    if (!ReadWholeFile(fileName_, file_)) return false;
    Split();
    const Json* asset = Member(json_, "asset");
    if (asset == nullptr) Refuse();
    const Json* version = Member(*asset, "version");
    // A prefix test, so "2.0" and "2.1" both pass; a minVersion above 2.0 is what rules out a file
    // that needs more.
    if (version == nullptr || !version->is_string() || version->get<std::string>().rfind("2.", 0) != 0)
        Refuse();
    if (const Json* minVersion = Member(*asset, "minVersion")) {
        if (!minVersion->is_string() || minVersion->get<std::string>() != "2.0") Refuse();
    }
    // Every required extension changes what the data means (compression, quantized positions):
    // none of them is read here.
    if (!ArrayMember(json_, "extensionsRequired").empty()) Refuse();
    const size_t bufferCount = ArrayMember(json_, "buffers").size();
    // Sized once, before any node is visited, because Buffer indexes both vectors and hands out
    // references into buffers_ that a later resize could invalidate.
    buffers_.resize(bufferCount);
    bufferLoaded_.assign(bufferCount, false);

    const Json& scenes = ArrayMember(json_, "scenes");
    const Json& nodes = ArrayMember(json_, "nodes");
    if (!scenes.empty()) {
        // The file's default scene is used, or the first when none is named; other scenes are not
        // read.
        const Json& scene = Element(scenes, UnsignedMember(json_, "scene", kMaxCount, 0));
        for (const Json& node : ArrayMember(scene, "nodes"))
            VisitNode(Unsigned(node, kMaxCount), kIdentity, 0);
    } else if (!nodes.empty()) {
        // Without a scene, every node that is no other node's child is a root.
        std::vector<bool> isChild(nodes.size(), false);
        for (const Json& node : nodes) {
            // The node count as limit keeps each child index inside isChild.
            for (const Json& child : ArrayMember(node, "children"))
                isChild[Unsigned(child, nodes.size())] = true;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!isChild[i]) VisitNode(i, kIdentity, 0);
        }
    } else {
        // With neither scenes nor nodes, each mesh is placed once, untransformed, so a file
        // holding bare meshes still shows them.
        const Json& meshes = ArrayMember(json_, "meshes");
        for (size_t i = 0; i < meshes.size(); ++i) AddMesh(i, kIdentity);
    }
    return true;
}

}  // namespace gltf_reading
