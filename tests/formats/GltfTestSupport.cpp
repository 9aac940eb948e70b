/*
 * Builds the palette state, models and glTF bytes that tests work on, and reduces a model to a
 * form in which two can be compared. The model builders set the global CurrentAttribute before
 * adding surfaces and leave it changed; those that name vertices by number count on an empty
 * model. GeometryOf replaces vertex numbers by float positions held in sorted sets, so record
 * order drops out. HandMadeGltf keeps a JSON document and a byte buffer in step: its Add methods
 * grow both, AddTriangleMesh takes the accessor indices they return, and Glb or Embedded writes
 * the result out. GlbJson takes Glb's layout apart again.
 */
#include "GltfTestSupport.h"

#include <algorithm>
#include <cstring>

#include "gfx/DriverTable.h"
#include "host/BuildConfig.h"
#include "host/Display.h"
#include "model/Primitives.h"
#include "palette/Palette.h"

namespace format_tests {

void SetUpInterfacePalette() {
    ResetPalette();
    // The DAC gets a known pattern before InitPalette runs, each component kept within 0 to 63:
    // entry 10 becomes (10, 6, 53).
    for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), i % 64, (i * 7) % 64, 63 - i % 64);
    InitPalette(16);
    ReservePalette(0, kInterfaceColours);
    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    ColourCount = 16;
    std::array<std::array<uint8_t, 3>, 16> colours{};
    for (int i = 0; i < 16; ++i) {
        const PaletteColour c = GetColour(static_cast<uint8_t>(i));
        colours[i] = {c.red, c.green, c.blue};
    }
    // The table is built from colours read back through GetColour, so this has to follow
    // SetPaletteRange.
    InitAttributeTable(colours);
}

void TearDownPalette() {
    ResetPalette();
    ColourCount = 0;
}

void MakeCubeModel(Model& model) {
    CurrentAttribute = 9;
    MakeBox(model, -40, -30, -20, 40, 30, 20, pfClosed);
}

void MakeSmoothSphereModel(Model& model) {
    CurrentAttribute = 12;
    MakeSphere(model, Point(10, -20, 5), Point(50, 50, 50), 12, 8, 0, pfClosed | pfSmooth);
}

void MakeLinesAndDoubleSidedModel(Model& model) {
    // A double-sided quad, a single-sided triangle, two lines of their own attribute, a join
    // that is no polygon's edge and a vertex that nothing uses.
    for (int i = 0; i < 4; ++i) model.AddVertex(Point(i == 1 || i == 2 ? 60 : 0, i < 2 ? 0 : -30, 10));
    CurrentAttribute = 13;
    model.AddQuad(0, 1, 2, 3, pfDoubleSided | pfKeepOrder);
    model.AddVertex(Point(-10, 5, 40));
    CurrentAttribute = 10;
    model.AddTriangle(0, 3, 4, pfKeepOrder);
    model.AddVertex(Point(100, 100, 100));
    model.AddVertex(Point(120, 80, -100));
    CurrentAttribute = 14;
    model.AddLine(5, 6, 0);
    // Shares vertex 1 with the quad and, unlike the first line, is double-sided, so both kinds of
    // line occur.
    model.AddLine(6, 1, pfDoubleSided);
    model.AddVertex(Point(-50, -50, -50));
    model.AddVertex(Point(-60, -50, -50));
    model.AddJoin(7, 8);
    // Vertex 9 is the unused one. Its coordinates are exact binary fractions, so narrowing to
    // float loses nothing.
    model.AddVertex(Point(0.125, -7.5, 33.25));
}

void MakeCapacityModel(Model& model) {
    // A strip of T triangles has T + 2 vertices and 2T + 1 edges; one loose join fills the joins
    // and loose vertices fill the rest of the vertices.
    const int triangles = (build::kJoinCapacity - 2) / 2;
    // Even and odd vertices lie on two rows 3.5 apart, and x grows by 0.75 each time, so no two
    // positions coincide.
    for (int i = 0; i < triangles + 2; ++i) model.AddVertex(Point(i * 0.75, (i % 2) * 3.5 - 100, i % 5));
    for (int i = 0; i < triangles; ++i) {
        CurrentAttribute = static_cast<uint8_t>(i % 20);
        const uint16_t a = uint16_t(i), b = uint16_t(i + 1), c = uint16_t(i + 2);
        // Every second triangle turned, so that all face the same way.
        if (i % 2 == 0) {
            model.AddTriangle(a, b, c, pfKeepOrder | (i % 3 == 0 ? pfSmooth : 0));
        } else {
            // Triangle 0 runs along its shared edge from 1 to 2, and triangle 1, turned to (2, 1,
            // 3), from 2 to 1. Opposite directions on a shared edge mean the same facing.
            model.AddTriangle(b, a, c, pfKeepOrder | (i % 3 == 0 ? pfSmooth : 0));
        }
        // Neighbours share an edge, so unique joins are needed for the count above: the first
        // triangle brings three and each later one two. With room for 10 joins, T is 4 and the
        // strip takes 9.
        model.AddUniqueJoin(a, b);
        model.AddUniqueJoin(b, c);
        model.AddUniqueJoin(c, a);
    }
    while (model.VertexCount < model.VertexCapacity) {
        const int i = model.VertexCount;
        // A grid 70 wide at z 500, clear of the strip, whose z stays below 5. Vertex 145 lands at
        // (10, 4, 500), and distinct positions keep GeometryOf's set from merging them.
        model.AddVertex(Point(i % 70 * 2.0, i / 70 * 2.0, 500));
    }
    while (model.JoinCount < model.JoinCapacity) {
        // Pairs two of the last six vertices, three apart; the remainder shifts the pair, so up to
        // three successive joins differ.
        model.AddJoin(uint16_t(model.VertexCapacity - 1 - model.JoinCount % 3),
                      uint16_t(model.VertexCapacity - 4 - model.JoinCount % 3));
    }
}

namespace {

// Narrows to float, the precision glTF stores, so that a model built in memory can equal one read
// back from a file.
FloatPoint FloatOf(const Model& model, uint16_t v) {
    const Vector3& p = model.Vertices[v].Position;
    return FloatPoint{float(p.x.ToDouble()), float(p.y.ToDouble()), float(p.z.ToDouble())};
}

// Puts the lesser end first, so an edge gives the same pair whichever way it was listed.
std::pair<FloatPoint, FloatPoint> EdgeOf(const FloatPoint& a, const FloatPoint& b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

}  // namespace

Geometry GeometryOf(const Model& model, bool includePolygonEdges) {
    Geometry g;
    // Positions form a set: vertices at the same place count once, whereas repeated triangles and
    // lines are kept in multisets.
    for (uint16_t i = 0; i < model.VertexCount; ++i) g.positions.insert(FloatOf(model, i));
    for (uint16_t i = 0; i < model.JoinCount; ++i) {
        g.edges.insert(EdgeOf(FloatOf(model, model.Joins[i].First), FloatOf(model, model.Joins[i].Second)));
    }
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& p = model.Polygons[i];
        const int attribute = p.Attribute, flags = p.Flags & pfSurfaceMask;
        if (p.VertexCount == 2) {
            // The ends stay in stored order, unlike those of an edge, so a line read back reversed
            // would not match.
            g.lines.insert({FloatOf(model, p.Vertices[0]), FloatOf(model, p.Vertices[1]), attribute, flags});
            if (includePolygonEdges)
                g.edges.insert(EdgeOf(FloatOf(model, p.Vertices[0]), FloatOf(model, p.Vertices[1])));
            continue;
        }
        // A quad gives corners (0, 1, 2) and then (0, 2, 3); with polygon edges included, its
        // diagonal 0-2 therefore counts as an edge too.
        const int cuts = p.VertexCount == 4 ? 2 : 1;
        for (int t = 0; t < cuts; ++t) {
            std::array<FloatPoint, 3> c = {FloatOf(model, p.Vertices[0]), FloatOf(model, p.Vertices[1 + t]),
                                           FloatOf(model, p.Vertices[2 + t])};
            if (includePolygonEdges) {
                for (int k = 0; k < 3; ++k) g.edges.insert(EdgeOf(c[k], c[(k + 1) % 3]));
            }
            // Rotation keeps the cyclic order: (B, C, A) becomes (A, B, C), while the opposite
            // winding (B, A, C) becomes (A, C, B) and stays distinct.
            std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
            g.triangles.insert({c[0], c[1], c[2], attribute, flags});
        }
    }
    return g;
}

namespace {

// Copies the bytes in the machine's own order, so it matches .glb words on a little-endian host.
// The caller makes sure that four bytes exist at the offset.
uint32_t WordAt(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

void PutWord(std::string& out, uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}

std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The uint8_t casts stop bytes above 127 from sign-extending over the rest of the group.
        // Three bytes make four digits; a lone "M" gives "TQ==".
        uint32_t w = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) w |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) w |= uint8_t(bytes[i + 2]);
        out += kDigits[w >> 18 & 63];
        out += kDigits[w >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[w >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[w & 63] : '=';
    }
    return out;
}

}  // namespace

nlohmann::json GlbJson(const std::string& bytes, std::string& binary) {
    binary.clear();
    // 20 bytes are the 12-byte file header and the first chunk's length and type, which must be
    // there before the words are read.
    if (bytes.size() < 20 || WordAt(bytes, 0) != 0x46546C67) return nlohmann::json();
    const uint32_t jsonLength = WordAt(bytes, 12);
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of
    // throwing.
    nlohmann::json json = nlohmann::json::parse(bytes.substr(20, jsonLength), nullptr, false);
    const size_t next = 20 + jsonLength;
    // The binary chunk is optional. Its length includes padding, so up to three zero bytes may
    // follow the data.
    if (next + 8 <= bytes.size()) binary = bytes.substr(next + 8, WordAt(bytes, next));
    return json;
}

HandMadeGltf::HandMadeGltf() {
    // Scene 0 and buffer 0 must exist from the start, because the Add methods index them. The
    // explicit array and object calls settle shapes that nested braces would leave to the
    // library's deduction.
    document = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", nlohmann::json::array({nlohmann::json::object({{"nodes", nlohmann::json::array()}})})},
        {"nodes", nlohmann::json::array()},
        {"meshes", nlohmann::json::array()},
        {"accessors", nlohmann::json::array()},
        {"bufferViews", nlohmann::json::array()},
        {"buffers", nlohmann::json::array({nlohmann::json::object({{"byteLength", 0}})})}};
}

int HandMadeGltf::AddFloats(const std::vector<float>& values, const char* type) {
    // Taken before the append, so the view starts at the new data. Both adders append four-byte
    // values, which keeps their offsets multiples of four.
    const size_t offset = binary.size();
    binary.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    document["buffers"][0]["byteLength"] = binary.size();
    document["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * 4}});
    // Any type but VEC3 counts as one component per element; nine floats as VEC3 make a count of
    // 3.
    const int components = std::string(type) == "VEC3" ? 3 : 1;
    document["accessors"].push_back({{"bufferView", document["bufferViews"].size() - 1},
                                     {"componentType", 5126},
                                     {"count", values.size() / components},
                                     {"type", type}});
    return int(document["accessors"].size() - 1);
}

int HandMadeGltf::AddIndices(const std::vector<uint32_t>& values) {
    const size_t offset = binary.size();
    binary.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(uint32_t));
    document["buffers"][0]["byteLength"] = binary.size();
    document["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * 4}});
    document["accessors"].push_back({{"bufferView", document["bufferViews"].size() - 1},
                                     {"componentType", 5125},
                                     {"count", values.size()},
                                     {"type", "SCALAR"}});
    return int(document["accessors"].size() - 1);
}

void HandMadeGltf::AddTriangleMesh(int positions, int indices, int mode) {
    nlohmann::json primitive = {{"attributes", {{"POSITION", positions}}}, {"mode", mode}};
    // A negative index leaves the property out, which makes the primitive draw its positions in
    // order.
    if (indices >= 0) primitive["indices"] = indices;
    document["meshes"].push_back({{"primitives", nlohmann::json::array({primitive})}});
    // Mesh, node and scene entry are pushed in this order, as each refers to the last element of
    // the list before it.
    document["nodes"].push_back({{"mesh", document["meshes"].size() - 1}});
    document["scenes"][0]["nodes"].push_back(document["nodes"].size() - 1);
}

std::string HandMadeGltf::Glb() const {
    // Chunks must end on four-byte boundaries, JSON filled with spaces and binary with zeros. The
    // padding goes on copies, so the buffer's byteLength still gives the unpadded size.
    std::string json = document.dump();
    while (json.size() % 4) json += ' ';
    std::string bin = binary;
    while (bin.size() % 4) bin += '\0';
    std::string out;
    PutWord(out, 0x46546C67);
    PutWord(out, 2);
    // The total covers headers and padding: 404 bytes of JSON and 36 of binary give 12 + 8 + 404 +
    // 8 + 36 = 468.
    PutWord(out, uint32_t(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    PutWord(out, uint32_t(json.size()));
    PutWord(out, 0x4E4F534A);
    out += json;
    if (!bin.empty()) {
        PutWord(out, uint32_t(bin.size()));
        PutWord(out, 0x004E4942);
        out += bin;
    }
    return out;
}

std::string HandMadeGltf::Embedded() const {
    return WithBufferUri("data:application/octet-stream;base64," + Base64(binary));
}

std::string HandMadeGltf::WithBufferUri(const std::string& uri) const {
    // The URI goes into a copy, so the same object can still be written by Glb with its buffer in
    // the binary chunk.
    nlohmann::json copy = document;
    copy["buffers"][0]["uri"] = uri;
    return copy.dump(1);
}

}  // namespace format_tests
