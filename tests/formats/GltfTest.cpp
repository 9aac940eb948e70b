// glTF 2.0: round trips of our own files, what the writer puts in them (axes, winding, normals,
// colours, bounding boxes) and the reader's answers to every kind of file it can be given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "FormatTestSupport.h"
#include "GltfTestSupport.h"
#include "formats/FileError.h"
#include "formats/FormatDispatch.h"
#include "formats/GltfFile.h"
#include "host/BuildConfig.h"
#include "palette/Palette.h"

namespace format_tests {
namespace {

using nlohmann::json;

// The palette is set up after the base fixture and taken down before it, so it lives strictly
// inside the base fixture's lifetime. The tests need it because the writer turns attributes into
// colours through it and the reader matches foreign colours against it.
class GltfTest : public FormatTest {
  protected:
    void SetUp() override {
        FormatTest::SetUp();
        SetUpInterfacePalette();
    }
    void TearDown() override {
        TearDownPalette();
        FormatTest::TearDown();
    }
};

// ---- round trips -----------------------------------------------------------------------------

struct RoundTripCase {
    // Shown in failure messages and, with its punctuation replaced, used as the name of the test
    // instance, so two cases must not share it.
    const char* name;
    void (*make)(Model&);
    // The extension varies between .glb, .gltf and upper-case .GLTF, so the same checks run over
    // each spelling.
    const char* fileName;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// testing::Test, which must not be inherited twice.
class GltfRoundTrip : public GltfTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(GltfRoundTrip, GivesTheSameObjectBack) {
    const RoundTripCase& c = GetParam();
    GetParam().make(*model_);
    ASSERT_EQ(ModelError, 0);
    const std::string path = PathOf(c.fileName);
    SaveGltfFile(path, *model_);
    ASSERT_EQ(ModelError, 0);

    // Loading into a second model keeps the original intact for the comparison.
    auto loaded = NewModel();
    // An arbitrary value set just before the load: a reader that switches the current attribute
    // while adding polygons and does not put it back fails the check below.
    CurrentAttribute = 42;
    LoadGltfFile(path, false, *loaded);
    ASSERT_EQ(ModelError, 0) << c.name;
    EXPECT_EQ(CurrentAttribute, 42) << "the user's attribute stays";
    EXPECT_EQ(loaded->FileName, path);

    const Geometry before = GeometryOf(*model_, true);
    const Geometry after = GeometryOf(*loaded, false);
    // The expected count comes from the positions GeometryOf finds in the original, not from
    // model_->VertexCount, so the two models need not store or number their vertices alike.
    EXPECT_EQ(loaded->VertexCount, before.positions.size()) << c.name;
    EXPECT_EQ(after.positions, before.positions) << c.name;
    EXPECT_EQ(after.triangles, before.triangles) << c.name;
    EXPECT_EQ(after.lines, before.lines) << c.name;
    EXPECT_EQ(after.edges, before.edges) << c.name;
    EXPECT_EQ(loaded->JoinCount, before.edges.size()) << "every edge once";
    // Positions come back as the floats written: within float precision of the originals.
    for (uint16_t i = 0; i < loaded->VertexCount; ++i) {
        // The loaded vertices may be numbered differently, so each is searched for among all the
        // originals. The search runs from loaded to original; the comparison of positions above
        // covers the other direction.
        bool near = false;
        for (uint16_t k = 0; k < model_->VertexCount && !near; ++k) {
            // The tolerance is absolute near zero and relative for large values. At a coordinate
            // of 40 it is 1e-6 * 41, about 4e-5, while neighbouring floats there are about 4e-6
            // apart, so rounding to float passes and a real shift does not.
            near = std::fabs(X(*loaded, i) - X(*model_, k)) <= 1e-6 * (1 + std::fabs(X(*model_, k))) &&
                   std::fabs(Y(*loaded, i) - Y(*model_, k)) <= 1e-6 * (1 + std::fabs(Y(*model_, k))) &&
                   std::fabs(Z(*loaded, i) - Z(*model_, k)) <= 1e-6 * (1 + std::fabs(Z(*model_, k)));
        }
        EXPECT_TRUE(near) << c.name << " vertex " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, GltfRoundTrip,
    ::testing::Values(RoundTripCase{"cube", MakeCubeModel, "cube.glb"},
                      RoundTripCase{"smooth sphere", MakeSmoothSphereModel, "sphere.glb"},
                      RoundTripCase{"lines", MakeLinesAndDoubleSidedModel, "lines.glb"},
                      RoundTripCase{"capacity", MakeCapacityModel, "full.glb"},
                      RoundTripCase{"cube as .gltf", MakeCubeModel, "cube.gltf"},
                      RoundTripCase{"lines as .gltf", MakeLinesAndDoubleSidedModel, "LINES.GLTF"}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in instance names: "cube as
        // .gltf" becomes "cube_as__gltf". The cast is needed because std::isalnum is undefined for
        // negative char values.
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(GltfTest, DispatchReadsAndWritesTheFormatAndAppends) {
    EXPECT_TRUE(FormatHasReader(kFormatGltf));
    EXPECT_TRUE(FormatHasWriter(kFormatGltf));
    MakeCubeModel(*model_);
    const std::string path = PathOf("cube.glb");
    SaveInFormat(kFormatGltf, path, *model_);
    ASSERT_EQ(ModelError, 0);
    // The true asks for appending: the file just written from this model is added to the model
    // itself, so the cube ends up in it twice.
    LoadInFormat(kFormatGltf, path, true, *model_);
    ASSERT_EQ(ModelError, 0);
    // The appended copy is welded within itself, never with what was there.
    EXPECT_EQ(model_->VertexCount, 16);
    // The six original polygons stay as they were. The file holds triangles, two for each
    // four-cornered face, so the copy arrives as 12 polygons.
    EXPECT_EQ(model_->PolygonCount, 6 + 12);
    // Polygons from 6 on are the appended ones, and the first cube owns vertices 0 to 7. An index
    // below 8 would mean that the copy was tied to the old cube at a coinciding position.
    for (uint16_t i = 6; i < model_->PolygonCount; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_GE(model_->Polygons[i].Vertices[k], 8);
    }
}

// ---- what the writer writes ------------------------------------------------------------------

std::vector<float> FloatsOf(const json& document, const std::string& binary, int accessor) {
    const json& a = document["accessors"][accessor];
    const json& view = document["bufferViews"][a["bufferView"].get<int>()];
    // glTF lets both offsets be left out, with 0 as the default, and they add up: the view starts
    // within the buffer and the accessor within the view.
    const size_t offset = view.value("byteOffset", 0) + a.value("byteOffset", 0);
    // A VEC3 accessor counts vectors, so 24 positions are 72 floats. Any other type is taken as
    // one float per element.
    const size_t count = a["count"].get<size_t>() * (a["type"] == "VEC3" ? 3 : 1);
    std::vector<float> values(count);
    // This copy relies on tightly packed elements, as no byteStride is looked at, and on a host
    // with glTF's little-endian byte order.
    std::memcpy(values.data(), binary.data() + offset, count * 4);
    return values;
}

std::vector<uint32_t> IndicesOf(const json& document, const std::string& binary, int accessor) {
    const json& a = document["accessors"][accessor];
    const json& view = document["bufferViews"][a["bufferView"].get<int>()];
    const size_t offset = view.value("byteOffset", 0) + a.value("byteOffset", 0);
    std::vector<uint32_t> values(a["count"].get<size_t>());
    // 5125 is glTF's code for 32-bit unsigned integers, the one index width the copy below fits.
    // It is an EXPECT because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(a["componentType"], 5125);
    std::memcpy(values.data(), binary.data() + offset, values.size() * 4);
    return values;
}

TEST_F(GltfTest, CubeIsYUpFacesOutwardCounterClockwiseWithFaceNormalsAndItsBox) {
    MakeCubeModel(*model_);  // x -40..40, y -30..30, z -20..20
    const std::string path = PathOf("cube.glb");
    SaveGltfFile(path, *model_);
    std::string binary;
    const json document = GlbJson(ReadFileBytes(path), binary);
    ASSERT_TRUE(document.is_object());
    ASSERT_EQ(document["meshes"].size(), 1u);
    const json& primitives = document["meshes"][0]["primitives"];
    // One primitive for the whole cube: its faces are not split up, so the index list read below
    // covers all of them.
    ASSERT_EQ(primitives.size(), 1u);
    const json& primitive = primitives[0];
    EXPECT_EQ(primitive["mode"], 4);
    const std::vector<float> p = FloatsOf(document, binary, primitive["attributes"]["POSITION"]);
    const std::vector<float> n = FloatsOf(document, binary, primitive["attributes"]["NORMAL"]);
    const std::vector<uint32_t> index = IndicesOf(document, binary, primitive["indices"]);
    // Six faces of two triangles with three corners each. The loop below steps by three and relies
    // on this, hence ASSERT.
    ASSERT_EQ(index.size(), 36u);
    // Flat faces: four corners each, every corner with its face's normal.
    EXPECT_EQ(p.size(), 24u * 3);
    // Two edges from the first corner give the triangle's normal as e1 x e2, whose direction
    // follows the order of the corners. Reversing the winding would flip its sign.
    for (size_t t = 0; t < index.size(); t += 3) {
        float e1[3], e2[3], centre[3], cross[3];
        for (int c = 0; c < 3; ++c) {
            e1[c] = p[3 * index[t + 1] + c] - p[3 * index[t] + c];
            e2[c] = p[3 * index[t + 2] + c] - p[3 * index[t] + c];
            // The cube is centred on the origin, so the middle of a triangle also serves as the
            // outward direction. On the face x = 40 the centre has x = 40 and an outward normal
            // gives a positive dot product. This would not work for a model placed off centre.
            centre[c] = (p[3 * index[t] + c] + p[3 * index[t + 1] + c] + p[3 * index[t + 2] + c]) / 3;
        }
        cross[0] = e1[1] * e2[2] - e1[2] * e2[1];
        cross[1] = e1[2] * e2[0] - e1[0] * e2[2];
        cross[2] = e1[0] * e2[1] - e1[1] * e2[0];
        // Counter-clockwise seen from outside: the right-handed normal points away from the centre.
        EXPECT_GT(cross[0] * centre[0] + cross[1] * centre[1] + cross[2] * centre[2], 0)
            << "triangle " << t / 3;
        for (int k = 0; k < 3; ++k) {
            const float* normal = &n[3 * index[t + k]];
            // The cross product is as long as twice the triangle's area, so it is divided by its
            // length before it is compared with the stored unit normal.
            const float length = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(normal[c], cross[c] / length, 1e-6);
        }
    }
    // Model y grows downward and the Front view looks along +z: glTF (x, -y, -z).
    const json& accessor = document["accessors"][primitive["attributes"]["POSITION"].get<int>()];
    EXPECT_EQ(accessor["min"], json::array({-40.0, -30.0, -20.0}));
    EXPECT_EQ(accessor["max"], json::array({40.0, 30.0, 20.0}));
    // The cube's box is symmetric about the origin, so it looks the same with or without the sign
    // changes. The model is emptied by zeroing its counts and given one lopsided triangle, where a
    // missed negation of y or z shows in the box.
    model_->VertexCount = 0;
    model_->PolygonCount = 0;
    model_->AddVertex(Point(1, -50, -70));  // above the origin and towards the viewer
    model_->AddVertex(Point(2, 0, 0));
    model_->AddVertex(Point(3, 0, 0));
    model_->AddTriangle(0, 1, 2, pfKeepOrder);
    SaveGltfFile(path, *model_);
    const json single = GlbJson(ReadFileBytes(path), binary);
    const json& box =
        single["accessors"][single["meshes"][0]["primitives"][0]["attributes"]["POSITION"].get<int>()];
    // (1, -50, -70) must come out as (1, 50, 70), which supplies the largest y and z, while x = 3
    // comes from the third vertex. Unflipped axes would put -50 and -70 into the minimum instead.
    EXPECT_EQ(box["max"], json::array({3.0, 50.0, 70.0}));
    EXPECT_EQ(box["min"], json::array({1.0, 0.0, 0.0}));
}

TEST_F(GltfTest, SmoothPolygonsShareVerticesWithAveragedNormals) {
    MakeSmoothSphereModel(*model_);  // centre (10, -20, 5), radius 50
    const std::string path = PathOf("sphere.glb");
    SaveGltfFile(path, *model_);
    std::string binary;
    const json document = GlbJson(ReadFileBytes(path), binary);
    const json& primitive = document["meshes"][0]["primitives"][0];
    const std::vector<float> p = FloatsOf(document, binary, primitive["attributes"]["POSITION"]);
    const std::vector<float> n = FloatsOf(document, binary, primitive["attributes"]["NORMAL"]);
    // Corners that share a smooth vertex have the same averaged normal and can share one glTF
    // vertex. Writing them per face, as for the flat cube, would give more vertices than the model
    // has.
    EXPECT_EQ(p.size() / 3, model_->VertexCount) << "one glTF vertex per model vertex";
    // The model's centre (10, -20, 5) after the change of axes to (x, -y, -z).
    const float centre[3] = {10, 20, -5};
    for (size_t v = 0; v < p.size() / 3; ++v) {
        float radial[3], length = 0;
        for (int c = 0; c < 3; ++c) {
            radial[c] = p[3 * v + c] - centre[c];
            length += radial[c] * radial[c];
        }
        length = std::sqrt(length);
        // Only the radial vector is divided by its length here, so the result is the cosine of the
        // angle between radius and normal just when the normal has length 1. The check after it
        // makes sure of that.
        const float along =
            (radial[0] * n[3 * v] + radial[1] * n[3 * v + 1] + radial[2] * n[3 * v + 2]) / length;
        // Averaging the normals of flat facets does not hit the radius exactly. 0.97 allows about
        // 14 degrees of deviation, and a normal pointing inwards would give a value near -1.
        EXPECT_GT(along, 0.97f) << "vertex " << v << " normal points out of the sphere";
        EXPECT_NEAR(n[3 * v] * n[3 * v] + n[3 * v + 1] * n[3 * v + 1] + n[3 * v + 2] * n[3 * v + 2], 1, 1e-5);
    }
}

TEST_F(GltfTest, MaterialsCarryLinearPaletteColoursAndDoubleSided) {
    MakeLinesAndDoubleSidedModel(*model_);
    // Palette components run from 0 to 63, so 63 is full red and must become exactly 1.0 in the
    // file.
    SetColour(13, 63, 0, 0);  // attribute 13 shows palette entry 13
    SetColour(10, 0, 0, 21);
    const std::string path = PathOf("lines.glb");
    SaveGltfFile(path, *model_);
    std::string binary;
    const json document = GlbJson(ReadFileBytes(path), binary);
    bool sawQuad = false, sawTriangle = false, sawJoins = false, sawPoints = false;
    for (const json& primitive : document["meshes"][0]["primitives"]) {
        // Joins and loose points carry no material, which is what keeps joins apart from lines
        // that are polygons. The flags are or-ed because several primitives may lack a material
        // and the order of primitives is left open.
        if (!primitive.contains("material")) {
            sawJoins = sawJoins || primitive["mode"] == 1;
            sawPoints = sawPoints || primitive["mode"] == 0;
            continue;
        }
        const json& material = document["materials"][primitive["material"].get<int>()];
        const json& colour = material["pbrMetallicRoughness"]["baseColorFactor"];
        // The attribute number stored in the material's extras tells the materials apart here, so
        // the test depends neither on their order nor on their colours.
        if (material["extras"]["vorlinAttribute"] == 13) {
            sawQuad = true;
            EXPECT_EQ(material.value("doubleSided", false), true);
            EXPECT_DOUBLE_EQ(colour[0].get<double>(), 1.0);
            EXPECT_DOUBLE_EQ(colour[1].get<double>(), 0.0);
        }
        if (material["extras"]["vorlinAttribute"] == 10) {
            sawTriangle = true;
            // The member may be left out when it is false, since that is glTF's default, so a
            // missing value is accepted.
            EXPECT_FALSE(material.value("doubleSided", false));
            // sRGB 21/63 = 1/3 is 0.0908 in linear light.
            EXPECT_NEAR(colour[2].get<double>(), 0.0908, 0.0005);
            EXPECT_DOUBLE_EQ(colour[3].get<double>(), 1.0);
        }
    }
    // The checks above sit inside conditions. Without this line a file that lacked one of the four
    // kinds of primitive would pass unexamined.
    EXPECT_TRUE(sawQuad && sawTriangle && sawJoins && sawPoints);
}

TEST_F(GltfTest, ForeignBaseColoursGoToTheNearestAttribute) {
    // Attribute 14 shows interface colour 14 (46, 0, 0); 11 shows (9, 47, 0).
    HandMadeGltf gltf;
    // The -1 given for the indices makes a mesh without an index accessor: its three positions are
    // taken in order as one triangle.
    const int positions = gltf.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    gltf.AddTriangleMesh(positions, -1);
    // This material has no extras with an attribute number, so its colour has to decide. Linear
    // red 0.25 is about 0.54 in sRGB, or 34 on the palette's scale of 63. It equals no exact entry
    // 14 at 46, so the match has to be found by nearness.
    gltf.document["materials"] = json::array(
        {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.25, 0.0, 0.0, 1.0}}}}, {"doubleSided", true}}});
    gltf.document["meshes"][0]["primitives"][0]["material"] = 0;
    const std::string path = PathOf("red.gltf");
    WriteFileBytes(path, gltf.Embedded());
    LoadGltfFile(path, false, *model_);
    ASSERT_EQ(ModelError, 0);
    ASSERT_EQ(model_->PolygonCount, 1);
    EXPECT_EQ(model_->Polygons[0].Attribute, 14);
    EXPECT_EQ(model_->Polygons[0].Flags, pfDoubleSided);
    // Without a material: glTF's default white, the nearest being interface colour 7.
    gltf.document["meshes"][0]["primitives"][0].erase("material");
    // The changed document goes over the same file and the load replaces the first triangle, so
    // the count is 1 again and not 2. The materials array is still there, but no primitive refers
    // to it.
    WriteFileBytes(path, gltf.Embedded());
    LoadGltfFile(path, false, *model_);
    ASSERT_EQ(model_->PolygonCount, 1);
    EXPECT_EQ(model_->Polygons[0].Attribute, 7);
    // The default material is single-sided, so the flag of the first load must not carry over.
    EXPECT_EQ(model_->Polygons[0].Flags, 0);
}

TEST_F(GltfTest, UnwritableFileIsAFileError) {
    MakeCubeModel(*model_);
    // The folders in this path do not exist, so the file cannot be created.
    SaveGltfFile(PathOf("no/such/dir/cube.glb"), *model_);
    EXPECT_EQ(ModelError, meFileError);
}

TEST_F(GltfTest, EmptyModelWritesAnEmptySceneThatReadsBackEmpty) {
    const std::string path = PathOf("empty.glb");
    SaveGltfFile(path, *model_);
    ASSERT_EQ(ModelError, 0);
    std::string binary;
    const json document = GlbJson(ReadFileBytes(path), binary);
    EXPECT_EQ(document["asset"]["version"], "2.0");
    EXPECT_TRUE(binary.empty());
    // Gives the load something to remove: without this vertex the final count of 0 would hold even
    // if the reader left the model alone.
    model_->AddVertex(Point(1, 2, 3));
    LoadGltfFile(path, false, *model_);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model_->VertexCount, 0);
}

// ---- the reader's edge cases -----------------------------------------------------------------

enum class Container { glb, embedded, neighbour };

// One row of the reader's table: a well-formed one-triangle document, what is done to it, and the
// state the model must be in afterwards. There are two hooks because they work at different
// stages: change edits the document before it is turned into bytes, damage edits the finished
// bytes.
struct ReaderCase {
    const char* name;
    // Where the buffer lives: glb keeps it in the binary chunk of the same file, embedded writes
    // it into the JSON as base64, and neighbour puts it in a file of its own beside the .gltf.
    Container container;
    std::function<void(HandMadeGltf&)> change;  // applied to a document of one triangle
    // The ModelError expected after the load, 0 for success. It also chooses how the counts are
    // checked: for meNumberOverflow the ones in the row are not used, and the test rolls the model
    // back instead.
    uint16_t error;
    int vertices, joins, polygons;                       // after the load (the model held 5 vertices before)
    // Null for most rows, so it must be tested before it is called; calling an empty std::function
    // throws.
    std::function<void(std::string&)> damage = nullptr;  // applied to the file's bytes
};

// Returns a reference into the document, so the table's lambdas edit the primitive in place.
json& Primitive0(HandMadeGltf& g) {
    return g.document["meshes"][0]["primitives"][0];
}

// Accessor 0 holds the positions and 1 the indices, in the order in which the test adds them.
json& Accessor(HandMadeGltf& g, int i) {
    return g.document["accessors"][i];
}

// Overwrites four bytes in the host's order, which has to be little-endian to suit glb. The caller
// must see to it that offset + 4 lies within the string. In a glb, the version is at 4, the total
// length at 8, the first chunk's length at 12 and its type at 16.
void SetWord(std::string& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// A model that stands for the object before the load, to see what a load keeps.
constexpr int kBefore = 5;

// Bytes 0 to 35 of the buffer are the three positions and 36 to 47 the three indices, which
// explains the numbers used: an accessor offset of 4 needs 4 + 36 = 40 bytes of a 36-byte view,
// and replacing byte 36 turns the first index into 3, one past the last vertex. The outcomes
// differ too: meBadFormat leaves the model empty, while a missing buffer file, meFileError, leaves
// the five earlier vertices in place.
const ReaderCase kReaderCases[] = {
    {"glb triangle", Container::glb, [](HandMadeGltf&) {}, 0, 3, 3, 1},
    {"embedded triangle", Container::embedded, [](HandMadeGltf&) {}, 0, 3, 3, 1},
    {"neighbouring buffer", Container::neighbour, [](HandMadeGltf&) {}, 0, 3, 3, 1},
    {"neighbouring buffer with an escaped name", Container::neighbour,
     [](HandMadeGltf& g) { g.document["buffers"][0]["uri"] = "tri%20angle.bin"; }, 0, 3, 3, 1},
    {"missing neighbouring buffer", Container::neighbour,
     [](HandMadeGltf& g) { g.document["buffers"][0]["uri"] = "absent.bin"; }, meFileError, kBefore, 0, 0},
    {"absolute buffer name", Container::neighbour,
     [](HandMadeGltf& g) { g.document["buffers"][0]["uri"] = "/etc/hostname"; }, meBadFormat, 0, 0, 0},
    {"buffer name leaving the folder", Container::neighbour,
     [](HandMadeGltf& g) { g.document["buffers"][0]["uri"] = "sub/../../tri.bin"; }, meBadFormat, 0, 0, 0},
    {"buffer of another scheme", Container::neighbour,
     [](HandMadeGltf& g) { g.document["buffers"][0]["uri"] = "http://localhost/tri.bin"; }, meBadFormat, 0, 0,
     0},
    {"broken base64", Container::embedded, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { b.replace(b.find("base64,") + 7, 1, "*"); }},
    {"buffer shorter than declared", Container::glb,
     [](HandMadeGltf& g) { g.document["buffers"][0]["byteLength"] = 4096; }, meBadFormat, 0, 0, 0},
    {"bufferView beyond the buffer", Container::glb,
     [](HandMadeGltf& g) { g.document["bufferViews"][0]["byteOffset"] = 40; }, meBadFormat, 0, 0, 0},
    {"accessor beyond its bufferView", Container::glb, [](HandMadeGltf& g) { Accessor(g, 0)["count"] = 4; },
     meBadFormat, 0, 0, 0},
    {"accessor offset beyond its bufferView", Container::glb,
     [](HandMadeGltf& g) { Accessor(g, 0)["byteOffset"] = 4; }, meBadFormat, 0, 0, 0},
    {"stride shorter than an element", Container::glb,
     [](HandMadeGltf& g) { g.document["bufferViews"][0]["byteStride"] = 8; }, meBadFormat, 0, 0, 0},
    {"huge count", Container::glb, [](HandMadeGltf& g) { Accessor(g, 0)["count"] = 4294967295u; },
     meBadFormat, 0, 0, 0},
    {"negative offset", Container::glb, [](HandMadeGltf& g) { Accessor(g, 0)["byteOffset"] = -12; },
     meBadFormat, 0, 0, 0},
    {"index beyond the positions", Container::glb,
     [](HandMadeGltf& g) { g.binary.replace(36, 4, "\x03\0\0\0", 4); }, meBadFormat, 0, 0, 0},
    {"accessor that does not exist", Container::glb, [](HandMadeGltf& g) { Primitive0(g)["indices"] = 7; },
     meBadFormat, 0, 0, 0},
    {"sparse accessor", Container::glb,
     [](HandMadeGltf& g) {
         // The accessor's own data can still be read, but sparse values would replace some of its
         // elements. Ignoring the member would load wrong positions without notice, so refusal is
         // expected.
         Accessor(g, 0)["sparse"] = {{"count", 1}};
     },
     meBadFormat, 0, 0, 0},
    {"integer positions", Container::glb, [](HandMadeGltf& g) { Accessor(g, 0)["componentType"] = 5123; },
     meBadFormat, 0, 0, 0},
    {"positions of the wrong type", Container::glb, [](HandMadeGltf& g) { Accessor(g, 0)["type"] = "VEC2"; },
     meBadFormat, 0, 0, 0},
    {"float indices", Container::glb, [](HandMadeGltf& g) { Accessor(g, 1)["componentType"] = 5126; },
     meBadFormat, 0, 0, 0},
    {"required extension", Container::glb,
     [](HandMadeGltf& g) { g.document["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }, meBadFormat,
     0, 0, 0},
    {"glTF 1.0", Container::glb, [](HandMadeGltf& g) { g.document["asset"]["version"] = "1.0"; }, meBadFormat,
     0, 0, 0},
    {"no asset", Container::embedded, [](HandMadeGltf& g) { g.document.erase("asset"); }, meBadFormat, 0, 0,
     0},
    {"unknown mode", Container::glb, [](HandMadeGltf& g) { Primitive0(g)["mode"] = 7; }, meBadFormat, 0, 0,
     0},
    {"points", Container::glb, [](HandMadeGltf& g) { Primitive0(g)["mode"] = 0; }, 0, 3, 0, 0},
    {"lines without material are joins", Container::glb, [](HandMadeGltf& g) { Primitive0(g)["mode"] = 1; },
     0, 2, 1, 0},
    {"line loop with a material", Container::glb,
     [](HandMadeGltf& g) {
         // A loop over 0, 1, 2 closes itself and gives three lines: 0-1, 1-2 and 2-0. With a
         // material they become polygons as well as joins, hence 3 and 3; the same primitive
         // without one would give joins alone. The empty material object shows that its mere
         // presence decides.
         Primitive0(g)["mode"] = 2;
         Primitive0(g)["material"] = 0;
         g.document["materials"] = json::array({json::object()});
     },
     0, 3, 3, 3},
    {"line strip", Container::glb, [](HandMadeGltf& g) { Primitive0(g)["mode"] = 3; }, 0, 3, 2, 0},
    {"triangle strip", Container::glb,
     [](HandMadeGltf& g) {
         // Four points in a strip make two triangles that share an edge, so 3 + 3 - 1 = 5 joins
         // are expected. With the index accessor gone, the positions are used in their stored
         // order.
         Primitive0(g)["mode"] = 5;
         Primitive0(g).erase("indices");
         // Cuts off the 12 index bytes so that the fourth position follows directly on the other
         // three.
         g.binary.resize(36);
         // The length 12 is passed explicitly because the literal contains zero bytes, at the
         // first of which the string would otherwise end.
         g.binary.append(std::string("\0\0\x80\x3F\0\0\x80\x3F\0\0\0\0", 12));  // (1, 1, 0)
         g.document["bufferViews"][0]["byteLength"] = 48;
         Accessor(g, 0)["count"] = 4;
         // The second view and accessor described the index bytes, whose place the fourth position
         // has taken.
         g.document["bufferViews"].erase(1);
         g.document["accessors"].erase(1);
         g.document["buffers"][0]["byteLength"] = 48;
     },
     0, 4, 5, 2},
    {"triangle fan", Container::glb, [](HandMadeGltf& g) { Primitive0(g)["mode"] = 6; }, 0, 3, 3, 1},
    {"primitive without positions", Container::glb,
     [](HandMadeGltf& g) { Primitive0(g)["attributes"].erase("POSITION"); }, meBadFormat, 0, 0, 0},
    {"node cycle", Container::glb, [](HandMadeGltf& g) { g.document["nodes"][0]["children"] = {0}; },
     meBadFormat, 0, 0, 0},
    {"a mesh placed more often than any model holds", Container::glb,
     [](HandMadeGltf& g) { g.document["scenes"][0]["nodes"] = json(std::vector<int>(70000, 0)); },
     meBadFormat, 0, 0, 0},
    {"node that does not exist", Container::glb,
     [](HandMadeGltf& g) { g.document["scenes"][0]["nodes"] = {3}; }, meBadFormat, 0, 0, 0},
    {"matrix of the wrong size", Container::glb,
     [](HandMadeGltf& g) {
         // A glTF matrix needs 16 numbers; three must be refused rather than filled up.
         g.document["nodes"][0]["matrix"] = {1, 0, 0};
     },
     meBadFormat, 0, 0, 0},
    {"wrong type of value", Container::glb, [](HandMadeGltf& g) { Accessor(g, 0)["count"] = "three"; },
     meBadFormat, 0, 0, 0},
    {"coordinate beyond the model's numbers", Container::glb,
     [](HandMadeGltf& g) { g.binary.replace(0, 4, "\xFF\xFF\x7F\x7F", 4); }, meNumberOverflow, 0, 0, 0},
    {"not a number", Container::glb, [](HandMadeGltf& g) { g.binary.replace(0, 4, "\0\0\xC0\x7F", 4); },
     meBadFormat, 0, 0, 0},
    {"glb of version 1", Container::glb, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { SetWord(b, 4, 1); }},
    {"glb length that is not the file's", Container::glb, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { SetWord(b, 8, uint32_t(b.size() + 4)); }},
    {"glb cut short", Container::glb, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) {
         // Shortening comes first, so that the new size can be written into the header. With the
         // total length correct again, the refusal has to come from the last chunk reaching past
         // the end of the file.
         b.resize(b.size() - 8);
         SetWord(b, 8, uint32_t(b.size()));
     }},
    {"glb chunk longer than the file", Container::glb, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { SetWord(b, 12, 0x7FFFFFF0); }},
    {"glb whose first chunk is not JSON", Container::glb, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { SetWord(b, 16, 0x004E4942); }},
    {"glb header alone", Container::glb, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) {
         // 12 bytes are the glb header and nothing else. The length field is made to agree, so
         // what remains to refuse is the missing JSON chunk.
         b.resize(12);
         SetWord(b, 8, 12);
     }},
    {"glb without its binary chunk", Container::glb, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) {
         const uint32_t jsonLength = [&] {
             uint32_t v;
             std::memcpy(&v, b.data() + 12, 4);
             return v;
         }();
         // Keeps the 12-byte header, the 8-byte chunk header and the JSON itself. The JSON still
         // declares a buffer without a uri, which in a glb means the binary chunk, and that is now
         // gone.
         b.resize(20 + jsonLength);
         SetWord(b, 8, uint32_t(b.size()));
     }},
    {"JSON syntax error", Container::embedded, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { b.insert(b.size() / 2, "}{"); }},
    {"JSON nested too deep", Container::embedded, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { b = std::string(200000, '[') + std::string(200000, ']'); }},
    {"empty file", Container::embedded, [](HandMadeGltf&) {}, meBadFormat, 0, 0, 0,
     [](std::string& b) { b.clear(); }},
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class GltfReaderCases : public GltfTest, public ::testing::WithParamInterface<ReaderCase> {};

// Builds the triangle, lets the row change it, writes it in the row's container, lets the row
// damage the bytes, and loads the result over a model that already holds vertices. The order
// matters: a change must come before the document is serialised, and damage can only follow it.
TEST_P(GltfReaderCases, LoadsOrRefusesAsItShould) {
    const ReaderCase& c = GetParam();
    // One triangle (0, 0, 0), (1, 0, 0), (0, 1, 0), indexed, in one node.
    HandMadeGltf gltf;
    const int positions = gltf.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const int indices = gltf.AddIndices({0, 1, 2});
    gltf.AddTriangleMesh(positions, indices);
    // Set before the row's change, so that a row can replace it. The space in the name lets the
    // table try it both as it stands and escaped as %20.
    gltf.document["buffers"][0]["uri"] = "tri angle.bin";
    c.change(gltf);
    std::string bytes;
    std::string path = PathOf("model.gltf");
    switch (c.container) {
        case Container::glb:
            // A first buffer without a uri is how a glb refers to its own binary chunk.
            gltf.document["buffers"][0].erase("uri");
            bytes = gltf.Glb();
            path = PathOf("model.glb");
            break;
        case Container::embedded:
            gltf.document["buffers"][0].erase("uri");
            bytes = gltf.Embedded();
            break;
        case Container::neighbour:
            bytes = gltf.document.dump();
            // The file is written under this fixed name whatever uri the row has set, so
            // "absent.bin" really is missing.
            WriteFileBytes(PathOf("tri angle.bin"), gltf.binary);
            break;
    }
    if (c.damage) c.damage(bytes);
    WriteFileBytes(path, bytes);
    for (int i = 0; i < kBefore; ++i) model_->AddVertex(Point(i, i, i));
    // Taken after the five vertices and before the load, so that a later RollBack returns to
    // exactly this state.
    model_->TakeSnapshot();
    CurrentAttribute = 33;
    LoadGltfFile(path, false, *model_);
    EXPECT_EQ(ModelError, c.error) << c.name;
    EXPECT_EQ(CurrentAttribute, 33) << c.name;
    // Success, bad format and file error leave the model in a settled state whose counts are in
    // the row. After any other error the load may have stopped halfway, so only the state after
    // RollBack is checked.
    if (c.error == 0 || c.error == meBadFormat || c.error == meFileError) {
        EXPECT_EQ(model_->VertexCount, c.vertices) << c.name;
        EXPECT_EQ(model_->JoinCount, c.joins) << c.name;
        EXPECT_EQ(model_->PolygonCount, c.polygons) << c.name;
    } else {
        model_->RollBack();
        EXPECT_EQ(model_->VertexCount, kBefore) << c.name;
    }
    // Runs after failed loads as well: whatever joins are left must refer to vertices that exist.
    for (uint16_t i = 0; i < model_->JoinCount; ++i) {
        EXPECT_LT(model_->Joins[i].First, model_->VertexCount);
        EXPECT_LT(model_->Joins[i].Second, model_->VertexCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, GltfReaderCases, ::testing::ValuesIn(kReaderCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// ---- node transforms -------------------------------------------------------------------------

void ExpectNear(const std::array<long double, 3>& actual, const std::array<long double, 3>& expected) {
    // 1e-9 is far below the spacing of floats near 10, about 1e-6, so rounding from
    // single-precision transforms could already fail here.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 1e-9) << "coordinate " << c;
}

TEST_F(GltfTest, NodeTransformsPlaceTheMeshes) {
    HandMadeGltf gltf;
    const int positions = gltf.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    gltf.AddTriangleMesh(positions, -1);
    json& nodes = gltf.document["nodes"];
    // Node 0: a parent moved by 10 in glTF x with a child turned a quarter about glTF z and
    // scaled by 2; node 2: a matrix moving by (0, 0, 5); node 3: mirrored in x.
    nodes[0] = {{"translation", {10, 0, 0}}, {"children", {1}}};
    // The quaternion is in the order x, y, z, w. With z and w both sqrt(0.5), the sine and cosine
    // of 45 degrees, it turns by twice that, 90 degrees.
    nodes.push_back(
        {{"mesh", 0}, {"rotation", {0, 0, std::sqrt(0.5), std::sqrt(0.5)}}, {"scale", {2, 2, 2}}});
    // glTF matrices are stored column by column, so the translation (0, 0, 5) is in the last four
    // numbers. Read row by row, the move would be lost.
    nodes.push_back({{"mesh", 0}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}}});
    nodes.push_back({{"mesh", 0}, {"scale", {-1, 1, 1}}});
    // Node 1 is left out because it is reached through node 0; listing it too would place it a
    // second time. The roots' order is also the order of the polygons checked below: the child,
    // the matrix node, the mirrored node.
    gltf.document["scenes"][0]["nodes"] = {0, 2, 3};
    const std::string path = PathOf("nodes.glb");
    gltf.document["buffers"][0].erase("uri");
    WriteFileBytes(path, gltf.Glb());
    LoadGltfFile(path, false, *model_);
    ASSERT_EQ(ModelError, 0);
    ASSERT_EQ(model_->PolygonCount, 3);
    // Three placements of three corners, no two of which coincide, so welding leaves all nine.
    ASSERT_EQ(model_->VertexCount, 9);
    using P = std::array<long double, 3>;
    auto corner = [&](int polygon, int k) {
        const uint16_t v = model_->Polygons[polygon].Vertices[k];
        return P{X(*model_, v), Y(*model_, v), Z(*model_, v)};
    };
    // The child: glTF (1, 0, 0) turned to (0, 2, 0) and moved to (10, 2, 0); model (10, -2, 0).
    // Model order is the glTF order reversed.
    ExpectNear(corner(0, 0), P{10 - 2, 0, 0});
    ExpectNear(corner(0, 1), P{10, -2, 0});
    ExpectNear(corner(0, 2), P{10, 0, 0});
    // The middle corner is the same in either order, so this checks the matrix alone: (1, 0, 0)
    // moved to z = 5 in glTF is z = -5 in the model.
    ExpectNear(corner(1, 1), P{1, 0, -5});
    // The mirrored copy keeps its glTF order, which the mirror turned round.
    ExpectNear(corner(2, 0), P{0, 0, 0});
    ExpectNear(corner(2, 1), P{-1, 0, 0});
    ExpectNear(corner(2, 2), P{0, -1, 0});
}

// ---- capacity --------------------------------------------------------------------------------

TEST_F(GltfTest, OverflowStopsWithTheCapacityErrorAndRollsBackExactly) {
    // The saved file holds as much as the capacity model does, so a target with only a little in
    // it already overflows when the file is appended.
    MakeCapacityModel(*model_);
    const std::string path = PathOf("full.glb");
    SaveGltfFile(path, *model_);
    ASSERT_EQ(ModelError, 0);

    struct Overflow {
        const char* name;
        int vertices, joins, polygons;  // already in the model
        uint16_t error;
    };
    // Each row takes up room in one array so that this one runs out first. The polygon row leaves
    // five places free and needs three vertices for its polygons to refer to; those must not make
    // the vertices overflow before the polygons do.
    for (const Overflow& o :
         {Overflow{"vertices", 10, 0, 0, meVerticesFull}, Overflow{"joins", 0, 10, 0, meJoinsFull},
          Overflow{"polygons", 3, 0, build::kPolygonCapacity - 5, mePolygonsFull}}) {
        ResetModelState();
        auto target = NewModel();
        for (int i = 0; i < o.vertices; ++i) target->AddVertex(Point(i, 2 * i, 3 * i));
        // These joins only fill places. Ten identical ones count as ten, as the check of JoinCount
        // after the rollback requires.
        for (int i = 0; i < o.joins; ++i) target->AddJoin(0, 0);
        for (int i = 0; i < o.polygons; ++i) PutPolygon(*target, {0, 1, 2}, 7, pfSmooth);
        target->SelectVertex(1);
        // The snapshot has to follow the filling and precede the load. The geometry recorded next
        // is the same state seen from outside, for comparison after the rollback.
        target->TakeSnapshot();
        const Geometry before = GeometryOf(*target, false);
        LoadGltfFile(path, true, *target);
        EXPECT_EQ(ModelError, o.error) << o.name;
        // The load reports the error and stops; going back to the snapshot is left to the caller.
        target->RollBack();
        EXPECT_EQ(target->VertexCount, o.vertices) << o.name;
        EXPECT_EQ(target->JoinCount, o.joins) << o.name;
        EXPECT_EQ(target->PolygonCount, o.polygons) << o.name;
        // Matching counts alone would not notice entries overwritten by the partial load, so the
        // contents are compared too.
        EXPECT_EQ(GeometryOf(*target, false).triangles, before.triangles) << o.name;
        EXPECT_EQ(GeometryOf(*target, false).positions, before.positions) << o.name;
    }
}

}  // namespace
}  // namespace format_tests
