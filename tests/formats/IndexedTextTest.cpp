// OBJ, GEO and GOR: exact texts, axis changes, reversed index orders, and what a malformed text
// does to the model.
#include <gtest/gtest.h>

#include "FormatTestSupport.h"
#include "formats/GeoFile.h"
#include "formats/GorFile.h"
#include "formats/ObjFile.h"
#include "host/BuildConfig.h"

namespace format_tests {
namespace {

class IndexedTextTest : public FormatTest {
  protected:
    // A triangle (0, 1, 2) and a quad (3, 4, 5, 6), both in stored order, attribute 5.
    void BuildTriangleAndQuad(Model& m) {
        // The coordinates are exact at five decimals, so a text round trip can be compared for
        // equality. Vertex 3 repeats the position of vertex 0, which would show up a loader that
        // merged equal points.
        m.AddVertex(Point(0, 0, 0));
        m.AddVertex(Point(10, 0, 0));
        m.AddVertex(Point(0, 10, 2.5L));
        for (int i = 0; i < 4; ++i) m.AddVertex(Point(i, i * 2, -i));
        CurrentAttribute = 5;
        // The smooth flag is there to be lost: neither OBJ nor GEO brings it back.
        m.AddTriangle(0, 1, 2, pfKeepOrder | pfSmooth);
        m.AddQuad(3, 4, 5, 6, pfKeepOrder);
    }
};

TEST_F(IndexedTextTest, ObjTextOfOneTriangle) {
    model_->AddVertex(Point(1, -2, 3));
    model_->AddVertex(Point(0.5L, 0, 0));
    model_->AddVertex(Point(-12.5L, 4, -1));
    model_->AddTriangle(0, 1, 2, pfKeepOrder);
    const std::string path = PathOf("tri.obj");
    SaveObjFile(path, *model_);
    // The text opens with the path itself, then the vertex count and the vertices with z negated.
    // In the polygon line the second number is the corner count, followed by the corners counted
    // from 1 and in reverse, so (0, 1, 2) is written 3 2 1.
    EXPECT_EQ(ReadFileBytes(path), path +
                                       "\r\n3\r\n"
                                       "1.00000 -2.00000 -3.00000\r\n"
                                       "0.50000 0.00000 0.00000\r\n"
                                       "-12.50000 4.00000 1.00000\r\n"
                                       "1\r\n"
                                       "1 3 3 2 1\r\n");

    auto loaded = NewModel();
    LoadObjFile(path, *loaded);
    ASSERT_EQ(ModelError, 0);
    EXPECT_EQ(loaded->FileName, path);
    ASSERT_EQ(loaded->VertexCount, 3);
    // Negated once on saving and again on loading, z returns to its first sign.
    EXPECT_EQ(Z(*loaded, 0), 3);
    EXPECT_EQ(X(*loaded, 2), -12.5L);
    ASSERT_EQ(loaded->PolygonCount, 1);
    const ModelPolygon& p = loaded->Polygons[0];
    EXPECT_EQ(p.VertexCount, 3);
    // Loading reverses the listed corners again, which restores the stored order and with it the
    // facing.
    EXPECT_EQ(p.Vertices[0], 0);
    EXPECT_EQ(p.Vertices[1], 1);
    EXPECT_EQ(p.Vertices[2], 2);
    EXPECT_EQ(p.Attribute, 1);
    EXPECT_EQ(p.Flags, 0);
    ASSERT_EQ(loaded->JoinCount, 2);  // along the listed order, not closed
    // Joins follow the file's order 3 2 1, less one: 2-1 and then 1-0. The closing edge 0-2 gets
    // none.
    EXPECT_EQ(loaded->Joins[0].First, 2);
    EXPECT_EQ(loaded->Joins[0].Second, 1);
    EXPECT_EQ(loaded->Joins[1].First, 1);
    EXPECT_EQ(loaded->Joins[1].Second, 0);
    // Loading also leaves the global attribute changed, which matters to whatever is built next.
    EXPECT_EQ(CurrentAttribute, 1);
}

TEST_F(IndexedTextTest, EmptyModelWritesNoPolygonSection) {
    SaveObjFile(PathOf("e.obj"), *model_);
    // An empty OBJ stops after the vertex count, while GEO puts both counts on its first line and
    // so still shows a zero for polygons.
    EXPECT_EQ(ReadFileBytes(PathOf("e.obj")), PathOf("e.obj") + "\r\n0\r\n");
    SaveGeoFile(PathOf("e.geo"), *model_);
    EXPECT_EQ(ReadFileBytes(PathOf("e.geo")), "0 0\r\n");
}

TEST_F(IndexedTextTest, GeoText) {
    BuildTriangleAndQuad(*model_);
    SaveGeoFile(PathOf("m.geo"), *model_);
    const auto lines = SplitCrLfLines(ReadFileBytes(PathOf("m.geo")));
    // One line of counts, seven vertices and two polygons.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "7 2");
    EXPECT_EQ(lines[3], "0.00000 10.00000 -2.50000");
    EXPECT_EQ(lines[8], "3 3 2 1");
    // The quad (3, 4, 5, 6) counted from 1 and reversed. The line begins with the corner count and
    // has no attribute, unlike the polygon lines of OBJ.
    EXPECT_EQ(lines[9], "4 7 6 5 4");
}

TEST_F(IndexedTextTest, ObjAndGeoKeepVertexOrderButNotFlagsOrLooseJoins) {
    using Save = void (*)(const std::string&, const Model&);
    using Load = void (*)(const std::string&, Model&);
    // Both formats have the same signatures and make the same promises here, so one body serves
    // them through function pointers.
    const struct {
        const char* name;
        Save save;
        Load load;
    } formats[] = {{"OBJ", SaveObjFile, LoadObjFile}, {"GEO", SaveGeoFile, LoadGeoFile}};
    for (const auto& format : formats) {
        // ModelError and CurrentAttribute are globals, so each format starts from a reset state
        // and fresh models.
        ResetModelState();
        auto model = NewModel();
        BuildTriangleAndQuad(*model);
        model->AddJoin(0, 6);  // not a polygon edge
        const std::string path = PathOf(std::string("m.") + format.name);
        format.save(path, *model);
        auto loaded = NewModel();
        format.load(path, *loaded);
        ASSERT_EQ(ModelError, 0) << format.name;
        ASSERT_EQ(loaded->VertexCount, 7) << format.name;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(X(*loaded, i), X(*model, i)) << format.name << i;
            EXPECT_EQ(Y(*loaded, i), Y(*model, i)) << format.name << i;
            EXPECT_EQ(Z(*loaded, i), Z(*model, i)) << format.name << i;
        }
        ASSERT_EQ(loaded->PolygonCount, 2) << format.name;
        for (int i = 0; i < 2; ++i) {
            const ModelPolygon& a = model->Polygons[i];
            const ModelPolygon& b = loaded->Polygons[i];
            ASSERT_EQ(b.VertexCount, a.VertexCount) << format.name;
            // Equal corner numbers, not just equal positions, show that the reversal on saving is
            // undone on loading.
            for (int k = 0; k < a.VertexCount; ++k) EXPECT_EQ(b.Vertices[k], a.Vertices[k]) << format.name;
            EXPECT_EQ(b.Flags, 0) << format.name;
        }
        // A chain has one join fewer than its corners: 2 for the triangle and 3 for the quad. The
        // loose join 0-6 would make it 6 if it were saved.
        EXPECT_EQ(loaded->JoinCount, 2 + 3) << format.name;  // open chains along both polygons
    }
}

TEST_F(IndexedTextTest, GeoWhoseFirstNumberIsZeroLeavesTheModelAlone) {
    BuildTriangleAndQuad(*model_);
    // The zero ends the load before anything is cleared, although five polygons are announced and
    // a line of numbers follows. No error is set, so a caller can't tell this from a load that
    // worked.
    WriteFileBytes(PathOf("z.geo"), "0 5\r\n1 2 3\r\n");
    LoadGeoFile(PathOf("z.geo"), *model_);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model_->VertexCount, 7);
    EXPECT_EQ(model_->PolygonCount, 2);
}

TEST_F(IndexedTextTest, GeoPolygonsTakeTheAttributeInForce) {
    // A GEO polygon line has no attribute, so the value set before the call is what the polygon
    // receives.
    CurrentAttribute = 33;
    WriteFileBytes(PathOf("a.geo"), "3 1\n0 0 0\n1 0 0\n0 1 0\n3 3 2 1\n");  // LF line ends read too
    LoadGeoFile(PathOf("a.geo"), *model_);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model_->PolygonCount, 1);
    EXPECT_EQ(model_->Polygons[0].Attribute, 33);
}

TEST_F(IndexedTextTest, GorPointLinesAtViewScale) {
    // At 0.3 pixels per unit, (10, 20, -5) comes to 3, -6 and about -1.5, written as -2: y is
    // negated and the results are rounded. The third vertex shows rounding both ways, as 0.48
    // becomes 0 and 0.51 becomes 1.
    ViewScale = Real48(0.3L);
    model_->AddVertex(Point(10, 20, -5));
    model_->AddVertex(Point(0, 0, 0));
    model_->AddVertex(Point(1.6L, -1.7L, 0));
    model_->AddVertex(Point(100, 100, 100));
    CurrentAttribute = 5;
    model_->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model_->AddTriangle(3, 0, 1, pfKeepOrder);
    model_->AddLine(2, 3, 0);
    SaveGorFile(PathOf("m.gor"), *model_);
    // After the polygon count, each record is a blank line, the attribute times 16 (5 gives 80)
    // and exactly four points. Shorter polygons repeat their last corner: the triangle once, the
    // line twice.
    EXPECT_EQ(ReadFileBytes(PathOf("m.gor")),
              "3\r\n"
              "\r\n80\r\n3 -6 -2\r\n0 0 0\r\n0 1 0\r\n30 -30 30\r\n"
              "\r\n80\r\n30 -30 30\r\n3 -6 -2\r\n0 0 0\r\n0 0 0\r\n"
              "\r\n80\r\n0 1 0\r\n30 -30 30\r\n30 -30 30\r\n30 -30 30\r\n");

    // Read back: every polygon is a double-sided quad over four new vertices, within half a
    // pixel of the old positions.
    CurrentAttribute = 0;
    auto loaded = NewModel();
    LoadGorFile(PathOf("m.gor"), false, *loaded);
    ASSERT_EQ(ModelError, 0);
    ASSERT_EQ(loaded->PolygonCount, 3);
    // Records hold points rather than vertex numbers, so corners shared before saving come back as
    // separate vertices, four for each polygon.
    ASSERT_EQ(loaded->VertexCount, 12);
    EXPECT_EQ(loaded->JoinCount, 12);
    for (int i = 0; i < 3; ++i) {
        const ModelPolygon& p = loaded->Polygons[i];
        EXPECT_EQ(p.VertexCount, 4);
        EXPECT_EQ(p.Attribute, 5);
        // The line and the triangle come back as quads as well, since the padding corners are read
        // as ordinary ones.
        EXPECT_EQ(p.Flags, pfDoubleSided);
        EXPECT_EQ(p.Vertices[0], 4 * i);
        EXPECT_EQ(p.Vertices[3], 4 * i + 3);
    }
    // The fourth join runs from the last corner to the first: GOR outlines are closed, which gives
    // 4 joins per quad where OBJ and GEO would give 3.
    EXPECT_EQ(loaded->Joins[3].First, 3);
    EXPECT_EQ(loaded->Joins[3].Second, 0);
    // Half a pixel is 0.5 / 0.3, about 1.667 units. The z of -5 was stored as -2 and returns as
    // about -6.667, right at that limit, so the small extra term is needed to absorb arithmetic
    // error.
    const long double halfPixel = 0.5L / 0.3L + 1e-9L;
    EXPECT_NEAR(X(*loaded, 0), 10, halfPixel);
    EXPECT_NEAR(Y(*loaded, 0), 20, halfPixel);
    EXPECT_NEAR(Z(*loaded, 0), -5, halfPixel);
    EXPECT_NEAR(Y(*loaded, 2), -1.7L, halfPixel);
    // The global was 0 before the load, so the 5 comes from the file.
    EXPECT_EQ(CurrentAttribute, 5);
}

TEST_F(IndexedTextTest, GorAppendAddsAfterTheModel) {
    WriteFileBytes(PathOf("a.gor"), "1\r\n\r\n32\r\n0 0 0\r\n3 0 0\r\n3 3 0\r\n0 3 0\r\n");
    BuildTriangleAndQuad(*model_);
    // With true, the seven vertices and two polygons stay, and the new corners are numbered on
    // from 7.
    LoadGorFile(PathOf("a.gor"), true, *model_);
    ASSERT_EQ(ModelError, 0);
    EXPECT_EQ(model_->VertexCount, 11);
    ASSERT_EQ(model_->PolygonCount, 3);
    EXPECT_EQ(model_->Polygons[2].Vertices[0], 7);
    // The stored 32 divided by 16, not the attribute 5 that building the model left in force.
    EXPECT_EQ(model_->Polygons[2].Attribute, 2);
    // Appending renames the model as well: it takes the name of the file just read.
    EXPECT_EQ(model_->FileName, PathOf("a.gor"));
}

// What malformed texts do. Refused files leave an empty model with meBadFormat; a file that ends
// early gives what was complete; records naming no vertex are dropped.
TEST_F(IndexedTextTest, MalformedTexts) {
    const int vertexCapacity = build::kVertexCapacity;
    struct Case {
        const char* name;
        char format;  // 'o' OBJ, 'g' GEO, 'r' GOR
        std::string text;
        uint16_t error;
        int vertices, polygons, joins;
    };
    // Some rows need working out. A corner count of 258 is 2 modulo 256, so "1 258 2 1" is a line
    // with one join. Among three vertices, indices 0 and 4 each drop their whole polygon, leaving
    // one triangle with 2 joins. An incomplete last vertex or polygon is left out, and the
    // complete ones before it stay. The empty GEO file keeps the old 7 vertices and 2 polygons, as
    // a leading zero does.
    const Case cases[] = {
        {"OBJ word for a count", 'o', "name\r\nthree\r\n", meBadFormat, 0, 0, 0},
        {"OBJ word for a coordinate", 'o', "n\r\n2\r\n1 2 3\r\n1 x 3\r\n", meBadFormat, 0, 0, 0},
        {"OBJ negative count", 'o', "n\r\n-1\r\n", meBadFormat, 0, 0, 0},
        {"OBJ count beyond 32 bits", 'o', "n\r\n99999999999\r\n", meBadFormat, 0, 0, 0},
        {"OBJ too many vertices", 'o', "n\r\n" + std::to_string(vertexCapacity + 1) + "\r\n", meVerticesFull,
         0, 0, 0},
        {"OBJ too many polygons", 'o', "n\r\n1\r\n0 0 0\r\n70000\r\n", mePolygonsFull, 1, 0, 0},
        {"OBJ coordinate too large to store", 'o', "n\r\n1\r\n1e39 0 0\r\n", meNumberOverflow, 0, 0, 0},
        {"OBJ ends inside the vertices", 'o', "n\r\n3\r\n1 2 3\r\n4 5", 0, 1, 0, 0},
        {"OBJ ends inside a polygon", 'o', "n\r\n3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n2\r\n1 3 3 2 1\r\n1 3 3", 0,
         3, 1, 2},
        {"OBJ index 0 and index past the vertices", 'o',
         "n\r\n3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n3\r\n1 3 0 2 1\r\n1 3 4 2 1\r\n1 3 3 2 1\r\n", 0, 3, 1, 2},
        {"OBJ polygons of 0 and 1 vertices add nothing", 'o',
         "n\r\n2\r\n0 0 0\r\n1 0 0\r\n3\r\n1 0\r\n1 1 1\r\n1 2 2 1\r\n", 0, 2, 1, 1},
        {"OBJ vertex count taken modulo 256", 'o', "n\r\n2\r\n0 0 0\r\n1 0 0\r\n1\r\n1 258 2 1\r\n", 0, 2, 1,
         1},
        {"OBJ comment after a count is skipped", 'o', "n\r\n1 vertex\r\n5 6 7 and more\r\n0 polygons\r\n", 0,
         1, 0, 0},
        {"GEO word first", 'g', "v p\r\n", meBadFormat, 0, 0, 0},
        {"GEO empty file", 'g', "", 0, 7, 2, 0},
        {"GEO index past the vertices", 'g', "2 1\r\n0 0 0\r\n1 0 0\r\n2 3 1\r\n", 0, 2, 0, 0},
        {"GOR ends inside a polygon", 'r',
         "2\r\n\r\n16\r\n0 0 0\r\n1 0 0\r\n1 1 0\r\n0 1 0\r\n\r\n16\r\n1 1 1\r\n", 0, 4, 1, 4},
        {"GOR real for an integer", 'r', "1\r\n\r\n16\r\n0.5 0 0\r\n", meBadFormat, 0, 0, 0},
        {"GOR huge count, short file", 'r', "2000000000\r\n", 0, 0, 0, 0},
    };
    // Each case starts with a filled model, so an expected zero shows that the loader emptied it,
    // not that it began empty.
    for (const Case& c : cases) {
        ResetModelState();
        auto model = NewModel();
        BuildTriangleAndQuad(*model);  // 7 vertices, 2 polygons, no joins
        const std::string path = PathOf("case.txt");
        WriteFileBytes(path, c.text);
        if (c.format == 'o') LoadObjFile(path, *model);
        if (c.format == 'g') LoadGeoFile(path, *model);
        if (c.format == 'r') LoadGorFile(path, false, *model);
        EXPECT_EQ(ModelError, c.error) << c.name;
        // For errors of capacity or number range only the error code is compared, not the counts
        // in the table.
        if (c.error == 0 || c.error == meBadFormat) {
            EXPECT_EQ(model->VertexCount, c.vertices) << c.name;
            EXPECT_EQ(model->PolygonCount, c.polygons) << c.name;
            EXPECT_EQ(model->JoinCount, c.joins) << c.name;
        }
        // Runs whatever the error was: no polygon left in the model may name a vertex beyond the
        // count, since code that follows the index would read past the vertices in use.
        for (int i = 0; i < model->PolygonCount; ++i) {
            for (int k = 0; k < model->Polygons[i].VertexCount; ++k) {
                EXPECT_LT(model->Polygons[i].Vertices[k], model->VertexCount) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace format_tests
