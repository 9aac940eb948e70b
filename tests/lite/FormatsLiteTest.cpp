// The file formats in vorlin-lite: the same files with the reduced capacities and the software
// arithmetic, and no Java or OpenGL writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "formats/GltfFile.h"
#include "formats/JavaWriter.h"
#include "formats/NativeFile.h"
#include "formats/OpenGlWriter.h"
#include "formats/RenderWareFile.h"
#include "formats/StlFile.h"
#include "formats/WavefrontFile.h"
#include "host/BuildConfig.h"
#include "model/Model.h"

namespace {

// The directory name carries the process id, so test processes running at the same time do not
// write into each other's files. The model is a member and so is built new for each test, at the
// exact lite capacities; a test that fills it therefore stands right at the limit.
class FormatsLiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetModelState();
        directory_ =
            std::filesystem::temp_directory_path() / ("vorlin-formats-lite-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override {
        std::filesystem::remove_all(directory_);
        ResetModelState();
    }
    std::string PathOf(const char* name) const { return (directory_ / name).string(); }
    std::filesystem::path directory_;
    Model model_{build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity};
};

// With 3200 joins there are (3200 - 1) / 2 = 1599 triangles. The first brings three new edges and
// each later one two, since it shares an edge with its neighbour: 2 * 1599 + 1 = 3199 joins. The
// strip uses 1601 vertices and 1299 loose ones make up the 2900.
TEST_F(FormatsLiteTest, GltfHoldsTheReducedCapacitiesAndGivesThemBack) {
    // A strip whose edges fill the joins and loose vertices for the rest: it reads back whole;
    // one more vertex appended to it does not fit.
    const int triangles = (build::kJoinCapacity - 1) / 2;
    // No two positions coincide: x grows with i along the strip, and z stays between -4 and 0
    // there while the loose vertices have z = 2. A reader that joined equal points would still
    // have to give back all 2900.
    for (int i = 0; i < triangles + 2; ++i)
        model_.AddVertex(Vector3{Real48(i * 0.75L), Real48(i % 2), Real48(-i % 5)});
    for (int i = 0; i < triangles; ++i) {
        model_.AddTriangle(i, i + 1, i + 2, pfKeepOrder | pfSmooth);
        model_.AddUniqueJoin(i, i + 1);
        model_.AddUniqueJoin(i + 1, i + 2);
        model_.AddUniqueJoin(i + 2, i);
    }
    while (model_.VertexCount < model_.VertexCapacity)
        model_.AddVertex(Vector3{Real48(model_.VertexCount), Real48(1), Real48(2)});
    SaveGltfFile(PathOf("full.glb"), model_);
    ASSERT_EQ(ModelError, 0);
    Model loaded(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    LoadGltfFile(PathOf("full.glb"), false, loaded);
    ASSERT_EQ(ModelError, 0);
    EXPECT_EQ(loaded.VertexCount, 2900);
    EXPECT_EQ(loaded.JoinCount, 2 * triangles + 1);
    EXPECT_EQ(loaded.PolygonCount, triangles);
    // The reader numbers the vertices in the order the triangles first use them.
    std::multiset<std::tuple<double, double, double>> before, after;
    for (int i = 0; i < 2900; ++i) {
        const Vector3& a = model_.Vertices[i].Position;
        const Vector3& b = loaded.Vertices[i].Position;
        before.insert({a.x.ToDouble(), a.y.ToDouble(), a.z.ToDouble()});
        after.insert({b.x.ToDouble(), b.y.ToDouble(), b.z.ToDouble()});
    }
    EXPECT_EQ(after, before);
    // This load appends to a model whose 2900 vertex slots are all taken, so it has to end in
    // meVerticesFull, although the same file fitted an empty model above.
    loaded.TakeSnapshot();
    LoadGltfFile(PathOf("full.glb"), true, loaded);
    EXPECT_EQ(ModelError, meVerticesFull);
}

// The modulo keeps the references inside the vertices while the record counts go past them: join
// 2898 is (2898, 2899) and join 2899 starts again at (0, 1); triangles start at 2897 at most, so
// that v + 2 is still 2899.
TEST_F(FormatsLiteTest, CapacityModelRoundTripsThroughTheNativeFile) {
    ASSERT_TRUE(build::kLite);
    for (int i = 0; i < build::kVertexCapacity; ++i) {
        model_.AddVertex(Vector3{Real48(i * 0.25L), Real48(-i), Real48(1.0L / 3)});
    }
    for (int i = 0; i < build::kJoinCapacity; ++i) model_.AddJoin(i % 2899, i % 2899 + 1);
    for (int i = 0; i < build::kPolygonCapacity; ++i) {
        const int v = i % 2898;
        model_.AddTriangle(v, v + 1, v + 2, pfKeepOrder);
    }
    SaveNativeFile(PathOf("full.3d"), model_);
    ASSERT_EQ(ModelError, 0);
    // A vertex takes 18 bytes, three reals of 6, and a join 4, two 16-bit vertex numbers. With 11
    // bytes for a polygon and 6 fixed bytes the full file has 6 + 52200 + 12800 + 35200 = 100206
    // bytes, more than a 16-bit size could count.
    EXPECT_EQ(std::filesystem::file_size(PathOf("full.3d")), 6u + 18 * 2900 + 4 * 3200 + 11 * 3200);
    Model loaded(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    LoadNativeFile(PathOf("full.3d"), false, loaded);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(loaded.VertexCount, build::kVertexCapacity);
    // One third has no finite binary form, so equal bytes show that the stored real went through
    // the file without being converted and rounded again.
    EXPECT_TRUE(loaded.Vertices[2899].Position.z.SameBytes(model_.Vertices[2899].Position.z));
    EXPECT_EQ(loaded.PolygonCount, build::kPolygonCapacity);
}

// The first vertex is read before any transform word and comes out a hundred times larger with y
// and z negated. Identity drops the factor of 100, and the quarter turn puts (1, 0, 0) on the y
// axis, where it arrives as -1: the change of sign outlives Identity.
TEST_F(FormatsLiteTest, RenderWareTransformsInSoftwareArithmetic) {
    std::ofstream(PathOf("v.rwx"), std::ios::binary) << "Vertex 1 2 3 Identity Rotate 0 0 1 90 Vertex 1 0 0";
    LoadRwxFile(PathOf("v.rwx"), model_);
    ASSERT_EQ(ModelError, 0);
    ASSERT_EQ(model_.VertexCount, 2);
    EXPECT_NEAR(model_.Vertices[0].Position.x.ToDouble(), 100, 1e-6);
    EXPECT_NEAR(model_.Vertices[0].Position.y.ToDouble(), -200, 1e-6);
    EXPECT_NEAR(model_.Vertices[0].Position.z.ToDouble(), -300, 1e-6);
    EXPECT_NEAR(model_.Vertices[1].Position.x.ToDouble(), 0, 1e-6);
    EXPECT_NEAR(model_.Vertices[1].Position.y.ToDouble(), -1, 1e-6);
}

// The model holds a vertex, so an absent file cannot be put down to an empty model.
TEST_F(FormatsLiteTest, CodeWritersAreLeftOut) {
    model_.AddVertex(Vector3{});
    SaveJavaFile(PathOf("m.jav"), model_);
    SaveOpenGLFile(PathOf("m.c"), model_);
    EXPECT_FALSE(std::filesystem::exists(PathOf("m.jav")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("m.c")));
}

}  // namespace

namespace {

// A Wavefront file of all the lite build's vertices reads back exactly in the software
// arithmetic; one vertex more is too large for it and stops for the roll-back.
TEST_F(FormatsLiteTest, WavefrontAndStlKeepTheLiteCapacities) {
    std::string text;
    for (int i = 0; i <= build::kVertexCapacity; ++i) {
        text += "v " + std::to_string(i * 0.25) + " " + std::to_string(-i) + " 0.125\n";
        // The text grows by one vertex a round. It is written here after 2900 lines, and once more
        // after the loop with 2901, so the two files differ only in the vertex that is too many.
        if (i == build::kVertexCapacity - 1) std::ofstream(PathOf("full.obj"), std::ios::binary) << text;
    }
    std::ofstream(PathOf("over.obj"), std::ios::binary) << text;
    LoadWavefrontFile(PathOf("full.obj"), false, model_);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model_.VertexCount, build::kVertexCapacity);
    // Multiples of 0.25 are exact both in the six decimals of std::to_string and in binary, which
    // is why these compare with EXPECT_EQ and no tolerance: 2899 * 0.25 = 724.75.
    EXPECT_EQ(model_.Vertices[2899].Position.x.ToDouble(), 2899 * 0.25);
    EXPECT_EQ(model_.Vertices[2899].Position.y.ToDouble(), 2899) << "Y up in the file, down in the model";
    EXPECT_EQ(model_.Vertices[2899].Position.z.ToDouble(), -0.125);
    Model other(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    LoadWavefrontFile(PathOf("over.obj"), false, other);
    EXPECT_EQ(ModelError, meVerticesFull);
    // The expected error is cleared by hand, because the STL part below goes on in the same test
    // and asserts that ModelError is 0.
    ModelError = 0;

    // STL: a strip of triangles over those vertices, saved and read back welded.
    for (int i = 0; i + 2 < 200; ++i) model_.AddTriangle(i, i + 1, i + 2, pfKeepOrder);
    // The 198 triangles have 594 corners on 200 different positions. Getting 200 vertices back
    // shows that the reader joined equal corners, and 198 triangles that none was lost in doing
    // so.
    SaveStlFile(PathOf("strip.stl"), model_);
    ASSERT_EQ(ModelError, 0);
    Model strip(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    LoadStlFile(PathOf("strip.stl"), false, strip);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(strip.VertexCount, 200);
    EXPECT_EQ(strip.TriangleCount(), 198);
}

}  // namespace
