// The Wavefront OBJ and STL readers and writers: round trips of typical and capacity models,
// the axes and winding of the files, each reader's edge cases in one table, and the decision
// that the "OBJ" entry reads a plainly Wavefront file as Wavefront.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "FormatTestSupport.h"
#include "formats/FileError.h"
#include "formats/FormatDispatch.h"
#include "formats/ObjFile.h"
#include "formats/StlFile.h"
#include "formats/WavefrontFile.h"
#include "model/Primitives.h"
#include "palette/Palette.h"

namespace format_tests {
namespace {

using Edge = std::pair<uint16_t, uint16_t>;

// An edge is stored with its smaller index first, so both directions of travel give one value:
// MakeEdge(7, 4) and MakeEdge(4, 7) are both {4, 7}. The set comparisons below depend on this.
Edge MakeEdge(uint16_t a, uint16_t b) {
    return a < b ? Edge{a, b} : Edge{b, a};
}

// A set folds repeated joins into one, so comparing two sets can't show that a model holds the
// same join twice. A test that cares must compare JoinCount as well.
std::set<Edge> JoinSet(const Model& model) {
    std::set<Edge> joins;
    for (int i = 0; i < model.JoinCount; ++i)
        joins.insert(MakeEdge(model.Joins[i].First, model.Joins[i].Second));
    return joins;
}

// What a Wavefront file of the model reads back as joins: its joins and every polygon edge.
std::set<Edge> JoinsAndEdges(const Model& model) {
    std::set<Edge> joins = JoinSet(model);
    for (int i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& p = model.Polygons[i];
        // The remainder closes the outline: for a quad, k = 3 pairs the last corner with corner 0.
        // A two-vertex line polygon yields the same edge twice, which the set folds into one.
        for (int k = 0; k < p.VertexCount; ++k)
            joins.insert(MakeEdge(p.Vertices[k], p.Vertices[(k + 1) % p.VertexCount]));
    }
    // Edges from a vertex to itself are taken out, so they are not expected among the joins that
    // come back.
    std::erase_if(joins, [](const Edge& e) { return e.first == e.second; });
    return joins;
}

class InterchangeTest : public FormatTest {
  protected:
    // The palette and the attribute table live outside the fixture, so each test builds them
    // afresh. The material tests rely on the result: attribute i has the colour of palette entry
    // i, for the 16 entries filled here.
    void SetUp() override {
        FormatTest::SetUp();
        ResetPalette();
        InitPalette(16);
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
        std::array<std::array<uint8_t, 3>, 16> colours{};
        // kDefaultPalette is a flat run of colour triples, so entry i starts at i * 3: entry 4 is
        // at 12, 13 and 14.
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 3; ++c) colours[i][c] = kDefaultPalette[i * 3 + c];
        InitAttributeTable(colours);
    }
    void TearDown() override {
        ResetPalette();
        FormatTest::TearDown();
    }
};

// ---- the test models -------------------------------------------------------------------------

void Cube(Model& m) {
    // The attribute reaches the faces through this global, not through an argument, so it must be
    // set before the shape is built. The other models follow the same order.
    CurrentAttribute = 4;
    MakeBox(m, -40, -30, -20, 40, 30, 20, pfClosed);
}

void SmoothSphere(Model& m) {
    CurrentAttribute = 9;
    MakeSphere(m, Point(10, -20, 5), Point(50, 50, 50), 12, 8, 0, pfClosed | pfSmooth);
}

// A double-sided square, a double-sided triangle, a line polygon and two loose joins.
void LinesAndDoubleSided(Model& m) {
    CurrentAttribute = 2;
    // The rectangle takes vertices 0 to 3, so the four points added next are 4 to 7, the numbers
    // used in the calls below. Vertex 7 is in no face, only in the line and the joins, which is
    // why an STL file loses it.
    MakeRectangle(m, 0, 0, 30, 20, 10, pfDoubleSided | pfClosed);
    for (const Vector3& p : {Point(-10, 0, 0), Point(-30, 0, 0), Point(-20, -15, 0), Point(50, 50, 50)})
        m.AddVertex(p);
    CurrentAttribute = 12;
    m.AddTriangle(4, 5, 6, pfDoubleSided | pfKeepOrder);
    m.AddLine(6, 7, 0);
    m.AddJoin(4, 7);
    m.AddJoin(5, 7);
}

// Every vertex and join of the main build: a 70 x 70 grid of points, 2050 flat quads over 41 x 50
// of them (4191 edges) and 9 joins between points outside the quads.
void CapacityModel(Model& m) {
    // The 4900 vertices and 4200 joins exactly fill a model from NewModel, as the Wavefront round
    // trip asserts. Each quad is flat because z depends only on the row, so its two corners on one
    // row share a z; the STL reader needs that to pair triangles into quads again.
    CurrentAttribute = 7;
    for (int row = 0; row < 70; ++row)
        for (int column = 0; column < 70; ++column)
            m.AddVertex(Point(column * 3 - 100, row * 2.5L - 80, row % 7));
    // The largest index is 69 * 70 + 69 = 4899, well within 16 bits.
    auto at = [](int row, int column) { return static_cast<uint16_t>(row * 70 + column); };
    for (int row = 0; row < 41; ++row) {
        for (int column = 0; column < 50; ++column) {
            m.AddQuad(at(row, column), at(row, column + 1), at(row + 1, column + 1), at(row + 1, column),
                      pfClosed);
            // Each quad adds only the two edges that start at its first corner, 4100 in all. The
            // edges after the last column (41) and below the last row (50) are added separately,
            // which makes 4191 with none repeated.
            m.AddUniqueJoin(at(row, column), at(row, column + 1));
            m.AddUniqueJoin(at(row, column), at(row + 1, column));
        }
        m.AddUniqueJoin(at(row, 50), at(row + 1, 50));
    }
    for (int column = 0; column < 50; ++column) m.AddUniqueJoin(at(41, column), at(41, column + 1));
    // The remaining 4200 - 4191 = 9 joins are filled in, so k runs from 0 to 8. Rows 60 and 61 lie
    // beyond the quads' last row, 41, so none of these joins is also a face edge.
    for (int k = 0; m.JoinCount < m.JoinCapacity; ++k) m.AddJoin(at(60, k), at(61, k));
}

// The name is more than a label for failure messages: the Wavefront round trip compares it with
// "capacity model" to choose its extra checks, so a renamed entry would quietly skip them.
struct ModelCase {
    const char* name;
    std::function<void(Model&)> build;
};
const ModelCase kModels[] = {
    {"cube", Cube},
    {"smooth sphere", SmoothSphere},
    {"lines and double-sided polygons", LinesAndDoubleSided},
    {"capacity model", CapacityModel},
};

// ---- round trips -------------------------------------------------------------------------------

TEST_F(InterchangeTest, WavefrontRoundTripGivesTheSameObject) {
    // All cases load into the same model_ without appending, so the load must also clear what the
    // case before left there.
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.name);
        auto original = NewModel();
        c.build(*original);
        ASSERT_EQ(ModelError, 0);
        // These checks prove that the case really reaches both limits. If the capacities grew, the
        // test would otherwise still pass without testing a full model.
        if (std::string(c.name) == "capacity model") {
            ASSERT_EQ(original->VertexCount, original->VertexCapacity);
            ASSERT_EQ(original->JoinCount, original->JoinCapacity);
        }
        const std::string file = PathOf("model.obj");
        SaveWavefrontFile(file, *original);
        ASSERT_EQ(ModelError, 0);
        // None of the models uses attribute 1, so a reader that gave faces the current attribute
        // instead of the one named in the file would fail the comparison below.
        CurrentAttribute = 1;
        LoadWavefrontFile(file, false, *model_);
        ASSERT_EQ(ModelError, 0);
        EXPECT_EQ(CurrentAttribute, 1) << "the load leaves the current attribute alone";

        ASSERT_EQ(model_->VertexCount, original->VertexCount);
        // The coordinates must match exactly, with no tolerance, so the writer has to put enough
        // digits in the text to restore each stored value.
        for (int i = 0; i < original->VertexCount; ++i) {
            ASSERT_EQ(X(*model_, i), X(*original, i)) << i;
            ASSERT_EQ(Y(*model_, i), Y(*original, i)) << i;
            ASSERT_EQ(Z(*model_, i), Z(*original, i)) << i;
        }
        // Faces come back in order with their corners, attribute and shading; line polygons
        // come back as joins, and double-sided faces as one-sided ones.
        int p = 0;
        for (int i = 0; i < original->PolygonCount; ++i) {
            const ModelPolygon& o = original->Polygons[i];
            // Only faces advance p, so i and p drift apart after a line polygon. In the lines
            // model the square and the triangle match p = 0 and 1, the line is skipped, and p ends
            // at 2.
            if (o.VertexCount == 2) continue;
            ASSERT_LT(p, model_->PolygonCount);
            const ModelPolygon& r = model_->Polygons[p++];
            ASSERT_EQ(r.VertexCount, o.VertexCount) << i;
            for (int k = 0; k < o.VertexCount; ++k)
                EXPECT_EQ(r.Vertices[k], o.Vertices[k]) << i << " corner " << k;
            EXPECT_EQ(r.Attribute, o.Attribute) << i;
            // Smoothing is the one original flag that survives, and pfClosed is set on each face:
            // pfDoubleSided | pfKeepOrder comes back as plain pfClosed.
            EXPECT_EQ(r.Flags, (o.Flags & pfSmooth) | pfClosed) << i;
        }
        // The loop only shows that the expected faces are there; this shows that no further
        // polygon follows them.
        EXPECT_EQ(p, model_->PolygonCount);
        EXPECT_EQ(JoinSet(*model_), JoinsAndEdges(*original));
    }
}

TEST_F(InterchangeTest, StlRoundTripGivesTheSameSurfaces) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.name);
        auto original = NewModel();
        c.build(*original);
        const std::string file = PathOf("model.stl");
        SaveStlFile(file, *original);
        ASSERT_EQ(ModelError, 0);
        // The attribute is not kept in the STL file, so loaded faces take the current one. No
        // model here uses 3, so finding it below proves where it came from.
        CurrentAttribute = 3;
        LoadStlFile(file, false, *model_);
        ASSERT_EQ(ModelError, 0);
        // Each face comes back as it was, its corners in order at their places within the
        // precision of a float; flat quads are quads again; lines and loose points are gone.
        int p = 0;
        std::set<std::vector<long double>> cornersRead;
        for (int i = 0; i < original->PolygonCount; ++i) {
            const ModelPolygon& o = original->Polygons[i];
            if (o.VertexCount == 2) continue;
            ASSERT_LT(p, model_->PolygonCount);
            const ModelPolygon& r = model_->Polygons[p++];
            ASSERT_EQ(r.VertexCount, o.VertexCount) << i;
            for (int k = 0; k < o.VertexCount; ++k) {
                // The tolerance grows with the coordinates, as the rounding of a float does, and
                // the 1 keeps it above zero at the origin. For the corner (-40, -30, -20) size is
                // 91, which allows a difference of 0.000091.
                const long double size = 1 + std::fabs(X(*original, o.Vertices[k])) +
                                         std::fabs(Y(*original, o.Vertices[k])) +
                                         std::fabs(Z(*original, o.Vertices[k]));
                EXPECT_NEAR(X(*model_, r.Vertices[k]), X(*original, o.Vertices[k]), size * 1e-6) << i;
                EXPECT_NEAR(Y(*model_, r.Vertices[k]), Y(*original, o.Vertices[k]), size * 1e-6) << i;
                EXPECT_NEAR(Z(*model_, r.Vertices[k]), Z(*original, o.Vertices[k]), size * 1e-6) << i;
            }
            // Attribute and smoothing are both lost on the way through STL: even the sphere's
            // faces come back with pfClosed alone.
            EXPECT_EQ(r.Attribute, 3);
            EXPECT_EQ(r.Flags, pfClosed);
        }
        EXPECT_EQ(p, model_->PolygonCount);
        // Identical corners are one vertex: exactly the vertices the faces use.
        std::set<uint16_t> used;
        // Line polygons are left out, since their ends are not written. The lines model keeps 7 of
        // its 8 vertices, and the capacity model 42 * 51 = 2142 of its 4900.
        for (int i = 0; i < original->PolygonCount; ++i)
            if (original->Polygons[i].VertexCount > 2)
                for (int k = 0; k < original->Polygons[i].VertexCount; ++k)
                    used.insert(original->Polygons[i].Vertices[k]);
        EXPECT_EQ(model_->VertexCount, used.size());
        // Every face edge is a join, once.
        std::set<Edge> edges;
        // The edges are collected from the model that was read, not from the original, because the
        // STL reader numbers vertices in its own way and the indices of the two can't be compared.
        for (int i = 0; i < model_->PolygonCount; ++i) {
            const ModelPolygon& r = model_->Polygons[i];
            for (int k = 0; k < r.VertexCount; ++k)
                edges.insert(MakeEdge(r.Vertices[k], r.Vertices[(k + 1) % r.VertexCount]));
        }
        EXPECT_EQ(JoinSet(*model_), edges);
        // The set comparison would accept a join stored twice; the plain count would not.
        EXPECT_EQ(model_->JoinCount, edges.size());
    }
}

// ---- axes and winding ----------------------------------------------------------------------------

// A square drawn in the Front view, facing its viewer, its top edge at the top of the view
// (smaller y), nearer the viewer than the origin (smaller z).
void FrontSquare(Model& m) {
    // The corners span x 0 to 10 and y -20 to 0, all at z = -5. The square is not double-sided, so
    // its winding decides which way it faces.
    MakeRectangle(m, 0, -20, 10, 0, -5, 0);
}

TEST_F(InterchangeTest, WavefrontIsYUpAndFacesTheFrontViewer) {
    FrontSquare(*model_);
    const std::string file = PathOf("square.obj");
    SaveWavefrontFile(file, *model_);
    auto read = NewModel();
    LoadWavefrontFile(file, false, *read);
    // The array p below has room for four vertices, so the count is checked before the file's
    // vertex lines are copied into it.
    ASSERT_EQ(read->VertexCount, 4);
    // In the file: Y = -y (up), Z = -z (towards the viewer), and the face's normal by the
    // counter-clockwise rule points to +Z.
    double p[4][3];
    // The file's text is examined directly, because a writer and a reader that made the same
    // mistake about the axes would still agree in a round trip.
    std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(file));
    int v = 0;
    std::vector<int> face;
    for (const std::string& line : lines) {
        // The space after the letter matters: without it "vn" and "vt" lines would be taken for
        // vertices too.
        if (line.rfind("v ", 0) == 0) {
            ASSERT_EQ(std::sscanf(line.c_str(), "v %lf %lf %lf", &p[v][0], &p[v][1], &p[v][2]), 3);
            ++v;
        } else if (line.rfind("f ", 0) == 0) {
            int a, b, c, d;
            ASSERT_EQ(std::sscanf(line.c_str(), "f %d %d %d %d", &a, &b, &c, &d), 4);
            // Wavefront counts vertices from 1, the array from 0.
            face = {a - 1, b - 1, c - 1, d - 1};
        }
    }
    ASSERT_EQ(v, 4);
    ASSERT_EQ(face.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i][1], -Y(*model_, i));
        EXPECT_EQ(p[i][2], 5);
    }
    const double* a = p[face[0]];
    const double* b = p[face[1]];
    const double* c = p[face[2]];
    // This is the z part of the cross product (b - a) x (c - a), the only part that isn't zero
    // since all corners share one z. Counter-clockwise corners such as (0, 0), (10, 0), (10, 20)
    // give 10 * 20 - 0 * 10 = 200; the reverse order gives a negative value.
    const double nz = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    EXPECT_GT(nz, 0) << "the face looks towards +Z, the viewer of a front view";
}

TEST_F(InterchangeTest, StlIsZUpAndFacesTheFrontViewer) {
    FrontSquare(*model_);
    const std::string file = PathOf("square.stl");
    SaveStlFile(file, *model_);
    const std::string bytes = ReadFileBytes(file);
    // A binary STL file has an 80-byte header, a 4-byte count and 50 bytes for each triangle:
    // twelve floats and two spare bytes. The square becomes two triangles, so 184 bytes.
    ASSERT_EQ(bytes.size(), 84u + 2 * 50);
    auto floatAt = [&](size_t offset) {
        float f;
        // The bytes are copied rather than read through a float pointer, because the second record
        // starts at 134, which is not a multiple of 4.
        std::memcpy(&f, bytes.data() + offset, 4);
        return f;
    };
    for (int t = 0; t < 2; ++t) {
        const size_t at = 84 + 50 * t;
        // The normal points to -Y, towards the camera of a front view; Z is up (-y).
        EXPECT_FLOAT_EQ(floatAt(at), 0);
        EXPECT_FLOAT_EQ(floatAt(at + 4), -1);
        EXPECT_FLOAT_EQ(floatAt(at + 8), 0);
        for (int k = 0; k < 3; ++k) {
            // Within a record, 12 skips the normal, 12 * k goes to corner k, and 4 or 8 picks its
            // Y or Z.
            EXPECT_FLOAT_EQ(floatAt(at + 12 + 12 * k + 4), -5) << "Y is the model's z";
            const float up = floatAt(at + 12 + 12 * k + 8);
            EXPECT_TRUE(up == 0 || up == 20) << up;
        }
    }
}

// ---- the readers' edge cases -----------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    // The expected ModelError, with 0 for a load that succeeds. The counts that follow are checked
    // after a failure too, so they also fix how much a refused file may leave in the model.
    uint16_t error;
    int vertices, joins, polygons;
    std::vector<uint16_t> firstPolygon = {};  // its stored corners, when given
    // -1 means that the case doesn't check it. A face without a material gets 5, the current
    // attribute set by the tests that run the cases.
    int attribute = -1;                       // of the first polygon, when given
    int flags = -1;
};

// Cases append statements to this text, so their own vertices start at number 4.
const std::string kTriangle = "v 0 0 0\nv 10 0 0\nv 0 10 0\n";

// Faces are stored with their corners in reverse: "f 1 2 4 3" becomes {2, 3, 1, 0}. Larger faces
// are cut up, but a cut is not a join. The pentagon gives the quad {4, 3, 1, 0} and a triangle
// from corners 1, 2 and 3, still with 5 joins; the concave hexagon gives 6 - 2 = 4 triangles and 6
// joins.
std::vector<ReadCase> WavefrontCases() {
    // Not every bad index is an error: a face that names the absent vertex 9 is dropped and the
    // load goes on, while index 0 refuses the whole file. Repeated joins are stored once, so "l 2
    // 1" after "l 1 2 3" adds nothing, and two triangles with a common side have 3 + 3 - 1 = 5.
    return {
        {"index form i", kTriangle + "f 1 2 3\n", 0, 3, 3, 1, {2, 1, 0}, 5, pfClosed},
        {"index form i/t", kTriangle + "vt 0 0\nvt 1 0\nf 1/1 2/2 3/1\n", 0, 3, 3, 1, {2, 1, 0}},
        {"index form i//n", kTriangle + "vn 0 0 1\nf 1//1 2//1 3//1\n", 0, 3, 3, 1, {2, 1, 0}},
        {"index form i/t/n", kTriangle + "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n", 0, 3, 3, 1, {2, 1, 0}},
        {"negative indices", kTriangle + "f -3 -2 -1\n", 0, 3, 3, 1, {2, 1, 0}},
        {"quad", kTriangle + "v 10 10 0\nf 1 2 4 3\n", 0, 4, 4, 1, {2, 3, 1, 0}},
        {"convex pentagon: a quad and a triangle",
         "v 0 0 0\nv 10 0 0\nv 12 8 0\nv 5 14 0\nv -2 8 0\nf 1 2 3 4 5\n",
         0,
         5,
         5,
         2,
         {4, 3, 1, 0}},
        {"concave hexagon: four triangles",
         "v 0 0 0\nv 20 0 0\nv 20 10 0\nv 10 10 0\nv 10 20 0\nv 0 20 0\nf 1 2 3 4 5 6\n", 0, 6, 6, 4},
        {"comments and blank lines",
         "# a comment\n\nv 0 0 0 # a corner\n   \nv 10 0 0\n# v 5 5 5\nv 0 10 0\nf 1 2 3 # the face\n", 0, 3,
         3, 1},
        {"CR LF line ends", "v 0 0 0\r\nv 10 0 0\r\nv 0 10 0\r\nf 1 2 3\r\n", 0, 3, 3, 1, {2, 1, 0}},
        {"backslash continuation", kTriangle + "f 1 2 \\\n 3\n", 0, 3, 3, 1},
        {"lines are joins", kTriangle + "l 1 2 3\nl 2 1\n", 0, 3, 2, 0},
        {"objects, groups and smoothing",
         kTriangle + "o thing\ng part\ns 1\nf 1 2 3\n",
         0,
         3,
         3,
         1,
         {2, 1, 0},
         5,
         pfClosed | pfSmooth},
        {"our own material name", kTriangle + "usemtl attribute_42\nf 1 2 3\n", 0, 3, 3, 1, {}, 42},
        {"a comment after the material name",
         kTriangle + "usemtl attribute_42 # ours\nf 1 2 3\n",
         0,
         3,
         3,
         1,
         {},
         42},
        {"a face naming no vertex is dropped", kTriangle + "f 1 2 9\nf 1 2 3\n", 0, 3, 3, 1},
        {"shared edges are one join", kTriangle + "v 10 10 0\nf 1 2 3\nf 2 4 3\n", 0, 4, 5, 2},
        {"malformed number", "v 0 x 0\n", meBadFormat, 0, 0, 0},
        {"not a number: nan", "v nan 0 0\n", meBadFormat, 0, 0, 0},
        {"too few coordinates", "v 1 2\n", meBadFormat, 0, 0, 0},
        {"index 0", kTriangle + "f 0 1 2\n", meBadFormat, 0, 0, 0},
        {"malformed corner", kTriangle + "f 1/a 2 3\n", meBadFormat, 0, 0, 0},
        {"unknown statement", kTriangle + "hello world\n", meBadFormat, 0, 0, 0},
        {"binary data", std::string("v 0 0 0\n\x01\x02\x03\x04 1\n", 14), meBadFormat, 0, 0, 0},
        {"a line beyond any sensible length", "v " + std::string(70000, '1') + " 0 0\n", meBadFormat, 0, 0,
         0},
        {"coordinate too large to store", "v 1e39 0 0\n", meNumberOverflow, 0, 0, 0},
        {"empty file", "", 0, 0, 0, 0},
    };
}

void CheckCase(const ReadCase& c, const Model& m) {
    EXPECT_EQ(ModelError, c.error);
    EXPECT_EQ(m.VertexCount, c.vertices);
    EXPECT_EQ(m.JoinCount, c.joins);
    EXPECT_EQ(m.PolygonCount, c.polygons);
    // Without a polygon there is nothing more to look at. A case that expected one has already
    // failed on the count above.
    if (m.PolygonCount == 0) return;
    const ModelPolygon& p = m.Polygons[0];
    if (!c.firstPolygon.empty()) {
        EXPECT_EQ(std::vector<uint16_t>(p.Vertices, p.Vertices + p.VertexCount), c.firstPolygon);
    }
    if (c.attribute >= 0) {
        EXPECT_EQ(p.Attribute, c.attribute);
    }
    if (c.flags >= 0) {
        EXPECT_EQ(p.Flags, c.flags);
    }
}

TEST_F(InterchangeTest, WavefrontReaderEdgeCases) {
    for (const ReadCase& c : WavefrontCases()) {
        SCOPED_TRACE(c.name);
        // The error of the case before must be cleared first, or it would be taken for the result
        // of this load.
        ResetModelState();
        CurrentAttribute = 5;
        const std::string file = PathOf("case.obj");
        WriteFileBytes(file, c.text);
        auto m = NewModel();
        LoadWavefrontFile(file, false, *m);
        CheckCase(c, *m);
    }
    ResetModelState();
}

TEST_F(InterchangeTest, WavefrontMaterialColourGivesTheNearestAttribute) {
    // Attribute 4 shows palette entry 4; a material of nearly that colour picks it.
    uint8_t rgb[3] = {kDefaultPalette[12], kDefaultPalette[13], kDefaultPalette[14]};
    char mtl[200];
    // The red part is one step of 1/63 too high, so the colour is near entry 4 without equalling
    // it, and a reader that wanted an exact match would fail. The name contains a space, so it
    // must be read beyond its first word.
    std::snprintf(mtl, sizeof mtl, "newmtl Painted Red\nKd %.4f %.4f %.4f\n", (rgb[0] + 1) / 63.0,
                  rgb[1] / 63.0, rgb[2] / 63.0);
    WriteFileBytes(PathOf("paint.mtl"), mtl);
    // The material file is named without a folder, so the reader has to look for it beside the OBJ
    // file.
    WriteFileBytes(PathOf("painted.obj"), "mtllib paint.mtl\n" + kTriangle + "usemtl Painted Red\nf 1 2 3\n");
    LoadWavefrontFile(PathOf("painted.obj"), false, *model_);
    ASSERT_EQ(model_->PolygonCount, 1);
    EXPECT_EQ(model_->Polygons[0].Attribute, 4);
}

TEST_F(InterchangeTest, WavefrontWriterGivesEveryAttributeItsMaterial) {
    Cube(*model_);
    CurrentAttribute = 11;
    model_->AddVertex(Point(0, 0, 0));
    model_->AddVertex(Point(5, 0, 0));
    model_->AddVertex(Point(0, 5, 0));
    // The cube holds vertices 0 to 7, so the three points just added are 8 to 10. The triangle
    // gives the model a second attribute, 11 beside the cube's 4.
    model_->AddTriangle(8, 9, 10, 0);
    SaveWavefrontFile(PathOf("two.obj"), *model_);
    const std::string obj = ReadFileBytes(PathOf("two.obj"));
    const std::string mtl = ReadFileBytes(PathOf("two.mtl"));
    EXPECT_NE(obj.find("mtllib two.mtl\r\n"), std::string::npos) << obj;
    EXPECT_NE(obj.find("usemtl attribute_4\r\n"), std::string::npos);
    EXPECT_NE(obj.find("usemtl attribute_11\r\n"), std::string::npos);
    for (int a : {4, 11}) {
        char expected[80];
        // The expected text joins the two lines, so the colour must directly follow its material's
        // name. Palette parts are divided by 63 to give the range 0 to 1 that Kd uses.
        std::snprintf(expected, sizeof expected, "newmtl attribute_%d\r\nKd %.6g %.6g %.6g\r\n", a,
                      kDefaultPalette[a * 3] / 63.0, kDefaultPalette[a * 3 + 1] / 63.0,
                      kDefaultPalette[a * 3 + 2] / 63.0);
        EXPECT_NE(mtl.find(expected), std::string::npos) << expected << mtl;
    }
    EXPECT_EQ(mtl.find("attribute_5"), std::string::npos) << "no material for an unused attribute";
}

// The bytes are in the machine's own order, which matches the little-endian STL format only on a
// little-endian machine.
std::string Float(float f) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &f, 4);
    return bytes;
}

// The normals are left at zero, so the reader must find a triangle's front from the order of its
// corners. The override is 64 bits wide so that -1 can mean "use the real count" while 0xFFFFFFFF
// remains a count that a case can ask for.
std::string BinaryStl(const std::vector<std::array<float, 9>>& triangles, int64_t countOverride = -1) {
    // Spaces keep the header from starting with "solid"; the case that wants that word replaces
    // the first five bytes.
    std::string bytes(80, ' ');
    const uint32_t count =
        countOverride >= 0 ? static_cast<uint32_t>(countOverride) : static_cast<uint32_t>(triangles.size());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& t : triangles) {
        for (int i = 0; i < 3; ++i) bytes += Float(0);
        for (float f : t) bytes += Float(f);
        bytes.append(2, '\0');
    }
    return bytes;
}

// By the counter-clockwise rule this triangle faces -Y, the front. kT2 shares its edge from (10,
// 0, 0) to (0, 0, 10), and kT3 the one from the origin to (0, 0, 10).
const std::array<float, 9> kT1 = {0, 0, 0, 10, 0, 0, 0, 0, 10};
const std::array<float, 9> kT2 = {10, 0, 0, 10, 0, 10, 0, 0, 10};  // with kT1 a flat square
const std::array<float, 9> kT3 = {0, 0, 0, 0, 0, 10, 0, -10, 0};   // at right angles to kT1

// The corners are those of kT1, so the text and the binary form must both load as {2, 1, 0}.
const std::string kAsciiTriangle =
    "solid thing\n facet normal 0 -1 0\n  outer loop\n   vertex 0 0 0\n   vertex 10 0 0\n   vertex 0 0 10\n"
    "  endloop\n endfacet\nendsolid thing\n";

// Two triangles in one plane lose their shared diagonal, giving 4 joins and one quad; at an angle
// they keep it, giving 5. A repeated triangle adds a polygon but no vertex or join. The binary
// file with 3e38 leaves one vertex because its first corner is stored before the second fails,
// while the ASCII file fails on its very first corner and leaves none.
std::vector<ReadCase> StlCases() {
    return {
        {"binary triangle", BinaryStl({kT1}), 0, 3, 3, 1},
        {"binary triangle, Z up and counter-clockwise back to the model",
         BinaryStl({kT1}),
         0,
         3,
         3,
         1,
         {2, 1, 0}},
        {"binary flat square becomes a quad", BinaryStl({kT1, kT2}), 0, 4, 4, 1},
        {"binary triangles at an angle stay triangles", BinaryStl({kT1, kT3}), 0, 4, 5, 2},
        {"binary identical corners welded", BinaryStl({kT1, kT3, kT1}), 0, 4, 5, 3},
        {"binary header starting with solid", "solid" + BinaryStl({kT1}).substr(5), 0, 3, 3, 1},
        {"binary empty", BinaryStl({}), 0, 0, 0, 0},
        {"binary truncated", BinaryStl({kT1, kT2}).substr(0, 84 + 70), meBadFormat, 0, 0, 0},
        {"binary one byte too many", BinaryStl({kT1}) + "x", meBadFormat, 0, 0, 0},
        {"binary huge count", BinaryStl({kT1}, 0xFFFFFFFF), meBadFormat, 0, 0, 0},
        {"binary not a number", BinaryStl({{0, 0, 0, NAN, 0, 0, 0, 0, 10}}), meBadFormat, 0, 0, 0},
        {"binary coordinate too large to store: the load stops there for the roll-back",
         BinaryStl({{0, 0, 0, 3e38f, 0, 0, 0, 0, 10}}), meNumberOverflow, 1, 0, 0},
        {"shorter than a header", "abc", meBadFormat, 0, 0, 0},
        {"ASCII triangle", kAsciiTriangle, 0, 3, 3, 1, {2, 1, 0}},
        {"ASCII with CR LF and upper case",
         "SOLID x\r\nFACET NORMAL 0 0 0\r\nOUTER LOOP\r\nVERTEX 0 0 0\r\nVERTEX 10 0 0\r\nVERTEX 0 0 "
         "10\r\nENDLOOP\r\n"
         "ENDFACET\r\nENDSOLID x\r\n",
         0, 3, 3, 1},
        {"ASCII two solids", kAsciiTriangle + kAsciiTriangle, 0, 3, 3, 2},
        {"ASCII without endsolid", kAsciiTriangle.substr(0, kAsciiTriangle.find("endsolid")), 0, 3, 3, 1},
        {"ASCII truncated inside a facet", kAsciiTriangle.substr(0, 80), meBadFormat, 0, 0, 0},
        {"ASCII malformed number", "solid x\nfacet normal 0 0 0\nouter loop\nvertex 0 0 zero\n", meBadFormat,
         0, 0, 0},
        {"ASCII unknown word", "solid x\nfacet normal 0 0 0\nouter ring\n", meBadFormat, 0, 0, 0},
        {"ASCII coordinate too large to store",
         "solid x\nfacet normal 0 0 0\nouter loop\nvertex 1e300 0 0\nvertex 0 0 0\nvertex 0 0 "
         "1\nendloop\nendfacet\n",
         meNumberOverflow, 0, 0, 0},
        {"neither kind", "hello, this is no STL file at all, not even a long one............................",
         meBadFormat, 0, 0, 0},
    };
}

TEST_F(InterchangeTest, StlReaderEdgeCases) {
    for (const ReadCase& c : StlCases()) {
        SCOPED_TRACE(c.name);
        ResetModelState();
        CurrentAttribute = 5;
        const std::string file = PathOf("case.stl");
        WriteFileBytes(file, c.text);
        auto m = NewModel();
        LoadStlFile(file, false, *m);
        CheckCase(c, *m);
    }
    // The last case ends in meBadFormat, which must not carry over into the next test.
    ResetModelState();
}

// ---- capacities ----------------------------------------------------------------------------------

TEST_F(InterchangeTest, ReadersStopAtTheCapacityForTheRollBack) {
    auto big = NewModel();
    CapacityModel(*big);
    big->AddVertex(Point(0, 0, 0));  // no room: the model is full
    // Each case below expects its save to end with ModelError at 0, so whatever the refused vertex
    // left there is cleared.
    ModelError = 0;
    // The capacities are for vertices, joins and polygons, in that order. The cube already takes
    // 8, 12 and 6, and the Wavefront file adds 4900, 4200 and 2050. With {5000, 4300, 2000} the
    // 4908 vertices and 4212 joins fit, so the polygons run out. The STL file has only the 2142
    // vertices used by faces, so its vertex limit has to be as low as 2000.
    const struct Case {
        const char* name;
        uint16_t format;
        uint16_t capacities[3];
        uint16_t error;
    } cases[] = {
        {"Wavefront, too many vertices", kFormatWavefront, {4000, 4200, 4200}, meVerticesFull},
        {"Wavefront, too many joins", kFormatWavefront, {5000, 4000, 4200}, meJoinsFull},
        {"Wavefront, too many polygons", kFormatWavefront, {5000, 4300, 2000}, mePolygonsFull},
        {"STL, too many vertices", kFormatStl, {2000, 4300, 4200}, meVerticesFull},
        {"STL, too many polygons", kFormatStl, {5000, 4300, 2000}, mePolygonsFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = PathOf(c.format == kFormatStl ? "big.stl" : "big.obj");
        SaveInFormat(c.format, file, *big);
        ASSERT_EQ(ModelError, 0);
        Model m(c.capacities[0], c.capacities[1], c.capacities[2]);
        Cube(m);
        // The snapshot must be taken after the cube is built and before the load, since RollBack
        // returns to this state.
        m.TakeSnapshot();
        LoadInFormat(c.format, file, true, m);
        EXPECT_EQ(ModelError, c.error);
        // Even when it fails, the reader must stop within the arrays rather than count past their
        // end.
        EXPECT_LE(m.VertexCount, m.VertexCapacity);
        m.RollBack();
        EXPECT_EQ(m.VertexCount, 8);
        EXPECT_EQ(m.JoinCount, 12);
        EXPECT_EQ(m.PolygonCount, 6);
        // The error is expected here, but left in place it would fail the next case right after
        // its save.
        ModelError = 0;
    }
}

TEST_F(InterchangeTest, AppendAddsAfterTheModelsOwnVertices) {
    for (uint16_t format : {kFormatWavefront, kFormatStl}) {
        SCOPED_TRACE(format);
        auto cube = NewModel();
        Cube(*cube);
        const std::string file = PathOf(format == kFormatStl ? "cube.stl" : "cube.obj");
        SaveInFormat(format, file, *cube);
        auto m = NewModel();
        Cube(*m);
        m->SelectVertex(3);
        LoadInFormat(format, file, true, *m);
        EXPECT_EQ(ModelError, 0);
        // The loaded cube lies exactly on the first one, yet its vertices are not welded to those
        // already there: 8 + 8 = 16. The joins and faces double in the same way.
        EXPECT_EQ(m->VertexCount, 16);
        EXPECT_EQ(m->JoinCount, 24);
        EXPECT_EQ(m->PolygonCount, 12);
        EXPECT_EQ(m->SelectedCount, 1) << "an append keeps the selection";
        // Polygons 6 to 11 are the appended ones. An index below 8 would mean that the reader had
        // not moved the file's vertex numbers past the model's own, tying the new faces to the old
        // cube.
        for (int p = 6; p < 12; ++p)
            for (int k = 0; k < 4; ++k) EXPECT_GE(m->Polygons[p].Vertices[k], 8);
    }
}

// ---- the OBJ entry -------------------------------------------------------------------------------

TEST_F(InterchangeTest, ObjEntryReadsItsOwnTextAndAPlainlyWavefrontFile) {
    Cube(*model_);
    // The program's own OBJ text still reads as itself.
    SaveObjFile(PathOf("own.obj"), *model_);
    // The check has to turn down the program's own text, or LoadInFormat would send such files to
    // the wrong reader.
    EXPECT_FALSE(IsPlainlyWavefront(PathOf("own.obj")));
    // A Wavefront file through the "OBJ" entry reads as Wavefront instead of being refused.
    SaveWavefrontFile(PathOf("wave.obj"), *model_);
    EXPECT_TRUE(IsPlainlyWavefront(PathOf("wave.obj")));
    for (const char* name : {"own.obj", "wave.obj"}) {
        SCOPED_TRACE(name);
        auto m = NewModel();
        LoadInFormat(kFormatObj, PathOf(name), false, *m);
        EXPECT_EQ(ModelError, 0);
        // Both files hold the same cube, so the counts must agree whichever reader was chosen.
        EXPECT_EQ(m->VertexCount, 8);
        EXPECT_EQ(m->PolygonCount, 6);
    }
    // Any Wavefront statement may open the file.
    WriteFileBytes(PathOf("opens.obj"), "vt 0 0\nusemtl x\n" + kTriangle + "f 1 2 3\n");
    // The text opens with "vt" and "usemtl" and reaches its first vertex only on the third line,
    // so the decision can't rest on a leading "v".
    EXPECT_TRUE(IsPlainlyWavefront(PathOf("opens.obj")));
    // A file that is neither is refused as before.
    WriteFileBytes(PathOf("neither.obj"), "some name\nnot a count\n");
    EXPECT_FALSE(IsPlainlyWavefront(PathOf("neither.obj")));
    auto m = NewModel();
    LoadInFormat(kFormatObj, PathOf("neither.obj"), false, *m);
    // Turning the file down as Wavefront isn't an error in itself; the error comes from the load.
    EXPECT_EQ(ModelError, meBadFormat);
}

}  // namespace
}  // namespace format_tests
