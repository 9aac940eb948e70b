// The write-only formats: Java and OpenGL text after the sort by attribute, the POV-Ray scene,
// the VRML 1.0 world, PLG and 3D Studio ASCII.
#include <gtest/gtest.h>

#include <algorithm>

#include "FormatTestSupport.h"
#include "formats/AsciiMeshWriter.h"
#include "formats/JavaWriter.h"
#include "formats/OpenGlWriter.h"
#include "formats/PlgWriter.h"
#include "formats/PovWriter.h"
#include "formats/VrmlWriter.h"
#include "gfx/DriverTable.h"
#include "host/Display.h"
#include "model/Primitives.h"
#include "palette/Palette.h"

namespace format_tests {
namespace {

// Runs every writer test against a known palette, because the Java, OpenGL, POV-Ray and VRML texts
// checked below contain colours or palette entries. SetUp installs the 256-colour palette; a test
// that needs another mode calls StartPalette again itself.
class ExportersTest : public FormatTest {
  protected:
    // The base SetUp comes first: it resets the model state and creates the scratch directory and
    // model_.
    void SetUp() override {
        FormatTest::SetUp();
        StartPalette(256);
    }
    // The palette and ColourCount are globals that outlive the fixture, so they are put back here
    // before the base class removes the directory.
    void TearDown() override {
        ResetPalette();
        ColourCount = 0;
        FormatTest::TearDown();
    }
    // The palette as start-up leaves it in a mode of `entries` colours; the entries beyond the
    // interface colours hold (i mod 64, 0, 63 - i mod 64).
    static void StartPalette(int entries) {
        ResetPalette();
        // Gives each DAC entry a value that can be worked out from its index: entry 20 becomes
        // (20, 0, 43) and entry 255 becomes (63, 0, 0), which the VRML test expects as 0.9844
        // 0.0000 0.0000.
        for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), i % 64, 0, 63 - i % 64);
        InitPalette(entries);
        ReservePalette(0, kInterfaceColours);
        // Runs after the DAC fill, so the interface colours replace the ramp at the low entries.
        // Entry 7 is therefore expected as a grey of 63/64 in each channel and not as the ramp's
        // (7, 0, 56).
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
        // The exporters follow this count: the POV-Ray scene declares as many textures, and the
        // VRML colours repeat after it.
        ColourCount = static_cast<uint16_t>(entries);
    }
    // The split drops the line ends, and text with or without a final CR LF gives the same list,
    // so the line ends need the separate check in ExpectCrLfText.
    std::vector<std::string> Lines(const std::string& name) {
        return SplitCrLfLines(ReadFileBytes(PathOf(name)));
    }
    // Every line of the file ends with CR LF.
    void ExpectCrLfText(const std::string& name) {
        const std::string text = ReadFileBytes(PathOf(name));
        // Must precede the substr below, whose start would wrap around for an empty text.
        // ReadFileBytes also returns an empty text for a file that cannot be opened.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
            }
        }
    }
    void AddUnitSquare(uint8_t attribute, uint16_t flags) {
        // The index of the first new vertex, so repeated calls build separate squares: the second
        // call on an empty model uses vertices 4 to 7.
        const uint16_t b = model_->VertexCount;
        model_->AddVertex(Point(0, 0, 0));
        model_->AddVertex(Point(1, 0, 0));
        model_->AddVertex(Point(1, 1, 0));
        model_->AddVertex(Point(0, 1, 0));
        // The polygon takes its attribute from this global, so it has to be set before AddQuad. It
        // keeps its value after the call.
        CurrentAttribute = attribute;
        model_->AddQuad(b, b + 1, b + 2, b + 3, flags | pfKeepOrder);
    }
    static size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
        // rfind with position 0 can match just at the start of the line, so the leading spaces of
        // a prefix count: "  glColor3f(" needs both.
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

TEST_F(ExportersTest, JavaQuadOfAttributeZeroHasNoColourLine) {
    AddUnitSquare(0, 0);
    SaveJavaFile(PathOf("q.jav"), *model_);
    // The second number of super counts triangles, a quad as two: 4 vertices and one quad give
    // (4,2). The first argument of addquad is 0 here because the square is not double-sided.
    const std::vector<std::string> expected = {
        "super(4,2);",
        "addvertex(0.0000f,0.0000f,0.0000f);",
        "addvertex(1.0000f,0.0000f,0.0000f);",
        "addvertex(1.0000f,1.0000f,0.0000f);",
        "addvertex(0.0000f,1.0000f,0.0000f);",
        "addquad(0,points[0],points[1],points[2],points[3]);",
    };
    EXPECT_EQ(Lines("q.jav"), expected);
    ExpectCrLfText("q.jav");
}

// Polygons are added with attributes 11, 7, 7 and 11, so a writer that kept the order of adding
// would set the colour of entry 11 twice.
TEST_F(ExportersTest, JavaSortsByAttributeAndSetsEachColourOnce) {
    model_->AddVertex(Point(0.25L, -2, 3));
    model_->AddVertex(Point(1, 0, 0));
    model_->AddVertex(Point(0, 1, 0));
    model_->AddVertex(Point(0, 0, 1));
    CurrentAttribute = 11;
    model_->AddTriangle(0, 1, 2, pfKeepOrder | pfDoubleSided);
    CurrentAttribute = 7;
    model_->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model_->AddTriangle(1, 2, 3, pfKeepOrder);
    CurrentAttribute = 11;
    model_->AddLine(0, 3, 0);  // a line has no surface for addtriangle
    SaveJavaFile(PathOf("m.jav"), *model_);
    const std::vector<std::string> lines = Lines("m.jav");
    ASSERT_EQ(lines.size(), 1u + 4 + 2 + 3);
    // Two triangles and a quad counted as two make 4; the line adds nothing to the count.
    EXPECT_EQ(lines[0], "super(4,4);");
    EXPECT_EQ(lines[1], "addvertex(0.2500f,-2.0000f,3.0000f);");
    // Each channel is the six-bit DAC value divided by 64, so 63 gives 0.984375, written with four
    // decimals.
    EXPECT_EQ(lines[5], "cred=0.9844f;cgreen=0.9844f;cblue=0.9844f;");  // palette entry 7
    // The two polygons of attribute 7 in either order, then the colour of entry 11 (9, 47, 0).
    EXPECT_EQ(lines[8], "cred=0.1406f;cgreen=0.7344f;cblue=0.0000f;");
    EXPECT_EQ(lines[9], "addtriangle(1,points[0],points[1],points[2]);");
    // The model keeps the sorted order.
    for (int i = 1; i < model_->PolygonCount; ++i) {
        // Saving reorders the polygons of the model it is given. Equal neighbours are allowed
        // because two polygons share each attribute here.
        EXPECT_LE(model_->Polygons[i - 1].Attribute, model_->Polygons[i].Attribute);
    }
}

TEST_F(ExportersTest, OpenGlGroupsRunsOfEqualVertexCount) {
    AddUnitSquare(1, 0);
    AddUnitSquare(2, 0);
    AddUnitSquare(3, 0);
    SaveOpenGLFile(PathOf("quads.c"), *model_);
    const auto quads = Lines("quads.c");
    EXPECT_EQ(quads[0], "//opengl exporter v0.1");
    // A colour change does not end a group: the three squares differ in attribute but all have
    // four vertices, so one glBegin covers them, with a colour and a normal for each square and 3
    // * 4 = 12 vertices.
    EXPECT_EQ(Count(quads, "glBegin(GL_QUADS);"), 1u);
    EXPECT_EQ(Count(quads, "  glColor3f("), 3u);
    EXPECT_EQ(Count(quads, "  glNormal3f("), 3u);
    EXPECT_EQ(Count(quads, "  glVertex3f("), 12u);
    EXPECT_EQ(Count(quads, "glEnd();"), 1u);
    EXPECT_EQ(quads.back(), "glEnd();");
    ExpectCrLfText("quads.c");

    // Alternating triangles and quads of one attribute: one group per polygon.
    model_ = NewModel();
    // The points (0,0), (1,1), (2,4) and (3,9) lie on a parabola, so no three are in line and each
    // polygon has a proper normal.
    for (int i = 0; i < 4; ++i) model_->AddVertex(Point(i, i * i, 0));
    CurrentAttribute = 0;
    for (int i = 0; i < 3; ++i) {
        model_->AddTriangle(0, 1, 2, pfKeepOrder);
        model_->AddQuad(0, 1, 2, 3, pfKeepOrder);
    }
    SaveOpenGLFile(PathOf("mixed.c"), *model_);
    const auto mixed = Lines("mixed.c");
    // Six groups need the sort to leave these equal attributes alternating; two neighbours with
    // the same vertex count would share one glBegin and lower the count.
    EXPECT_EQ(Count(mixed, "glBegin("), 6u);
    EXPECT_EQ(Count(mixed, "glEnd();"), 6u);
    EXPECT_EQ(Count(mixed, "  glColor3f("), 0u);  // attribute 0 is the colour before the first
}

TEST_F(ExportersTest, OpenGlPolygonLinesWithTheUnitNormal) {
    model_->AddVertex(Point(0, 0, 0));
    model_->AddVertex(Point(2, 0, 0));
    model_->AddVertex(Point(0, 2, 0));
    CurrentAttribute = 7;
    model_->AddTriangle(0, 1, 2, pfKeepOrder);
    model_->AddLine(0, 1, 0);
    SaveOpenGLFile(PathOf("t.c"), *model_);
    // Both have attribute 7: the line, first after the sort or second, opens its own group.
    std::vector<std::string> lines = Lines("t.c");
    // The edges (2,0,0) and (0,2,0) have the cross product (0,0,4), yet the expected normal is
    // (0,0,-1): the writer's normal points against the cross product of the stored vertex order.
    // OpenGlNormalsOfACubePointOutwards checks the same sign on a solid.
    const std::vector<std::string> triangle = {
        "glBegin(GL_TRIANGLES);",
        "  glNormal3f(0.0000f,0.0000f,-1.0000f);",
        "  glVertex3f(0.0000f,0.0000f,0.0000f);",
        "  glVertex3f(2.0000f,0.0000f,0.0000f);",
        "  glVertex3f(0.0000f,2.0000f,0.0000f);",
        "glEnd();",
    };
    // A line has no glNormal3f, and neither group repeats the colour, since the attribute does not
    // change between them.
    const std::vector<std::string> line = {
        "glBegin(GL_LINES);",
        "  glVertex3f(0.0000f,0.0000f,0.0000f);",
        "  glVertex3f(2.0000f,0.0000f,0.0000f);",
        "glEnd();",
    };
    // The header, one colour line, six lines of triangle and four of line make 12.
    ASSERT_EQ(lines.size(), 1u + 1 + triangle.size() + line.size());
    EXPECT_EQ(lines[2], "  glColor3f(0.9844f,0.9844f,0.9844f);");
    // The colour follows the first glBegin, whichever group that is. Taking it out leaves two
    // groups that can be compared whole in either order.
    lines.erase(lines.begin() + 2);
    std::vector<std::string> first = triangle, second = line;
    // The model keeps the sorted order after saving, so its first polygon tells which group was
    // written first.
    if (model_->Polygons[0].VertexCount == 2) std::swap(first, second);
    std::vector<std::string> expected = {"//opengl exporter v0.1"};
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(lines, expected);
}

TEST_F(ExportersTest, OpenGlNormalsOfACubePointOutwards) {
    MakeBox(*model_, -1, -1, -1, 1, 1, 1, pfClosed);
    SaveOpenGLFile(PathOf("cube.c"), *model_);
    const auto lines = Lines("cube.c");
    int faces = 0;
    // The bound leaves room for the four vertex lines read after a normal.
    for (size_t i = 0; i + 4 < lines.size(); ++i) {
        float nx, ny, nz;
        // %f stops at the f suffix, which the literal f in the format then consumes. Lines of
        // another kind convert fewer than three numbers and are skipped.
        if (std::sscanf(lines[i].c_str(), "  glNormal3f(%ff,%ff,%ff);", &nx, &ny, &nz) != 3) continue;
        float cx = 0, cy = 0, cz = 0;
        for (int k = 1; k <= 4; ++k) {
            float x, y, z;
            // Relies on each face being a quad: with fewer vertices, one of the four lines would
            // be something else and the assertion would stop the test.
            ASSERT_EQ(std::sscanf(lines[i + k].c_str(), "  glVertex3f(%ff,%ff,%ff);", &x, &y, &z), 3);
            cx += x, cy += y, cz += z;
        }
        // The sum of the corners is four times the face's centre, and the box is centred on the
        // origin, so a positive dot product means outwards. For the face x = 1 the sum is (4,0,0),
        // and the normal (1,0,0) gives 4.
        EXPECT_GT(nx * cx + ny * cy + nz * cz, 0) << lines[i];
        ++faces;
    }
    // Without this count the test would pass if no line matched the normal's pattern.
    EXPECT_EQ(faces, 6);
}

TEST_F(ExportersTest, PovSceneOfAnEmptyModel) {
    StartPalette(16);
    SavePovFile(PathOf("e.pov"), *model_);
    const auto lines = Lines("e.pov");
    // Four camera lines, four lines for each of the 16 textures and three lights: 71 lines, with
    // the lights starting at 4 + 64 = 68.
    ASSERT_EQ(lines.size(), 4u + 16 * 4 + 3);
    EXPECT_EQ(lines[0], "camera {");
    EXPECT_EQ(lines[1], "  location  <0, 0, -200>");
    EXPECT_EQ(lines[2], "  look_at <0, 0, 0>");
    EXPECT_EQ(lines[3], "}");
    EXPECT_EQ(lines[4], "#declare Col0 = texture {");
    EXPECT_EQ(lines[5], "  pigment { color red 0.00000 green 0.00000 blue 0.00000 }");
    EXPECT_EQ(lines[6], "  finish {phong 2}");
    EXPECT_EQ(lines[7], "}");
    EXPECT_EQ(lines[4 + 15 * 4], "#declare Col15 = texture {");
    // 52/64 is 0.8125. 41/64 is 0.640625, exactly halfway at five decimals, and must come out
    // rounded up.
    EXPECT_EQ(lines[4 + 15 * 4 + 1], "  pigment { color red 0.81250 green 0.81250 blue 0.64063 }");
    EXPECT_EQ(lines[68], "light_source {<15, 5,  -140> color red 0.5 green 0.7 blue 0.9}");
    EXPECT_EQ(lines[69], "light_source {<124, 125, -140> color red 1.0 green 1.0 blue 0.9}");
    EXPECT_EQ(lines[70], "light_source {<5, 45, -120> color red 0.9 green 0.7 blue 0.3}");
    ExpectCrLfText("e.pov");

    // The same empty model in the larger mode shows that the number of textures follows the colour
    // mode and not the attributes in use.
    StartPalette(256);
    SavePovFile(PathOf("e256.pov"), *model_);
    const auto lines256 = Lines("e256.pov");
    EXPECT_EQ(lines256.size(), 4u + 256 * 4 + 3);
    EXPECT_EQ(lines256[4 + 255 * 4], "#declare Col255 = texture {");
}

TEST_F(ExportersTest, PovQuadIsTwoTrianglesWithYNegated) {
    StartPalette(16);
    model_->AddVertex(Point(20, 40, -60));
    model_->AddVertex(Point(1, 0, 0));
    model_->AddVertex(Point(1, 1, 0));
    model_->AddVertex(Point(0, 1, 0.5L));
    CurrentAttribute = 20;  // beyond the 16 declared colours: the palette shows entry 4
    model_->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model_->AddLine(0, 1, 0);
    SavePovFile(PathOf("q.pov"), *model_);
    const auto lines = Lines("q.pov");
    // Two triangles of six lines each end the file, after the camera, textures and lights.
    const std::vector<std::string> tail(lines.end() - 12, lines.end());
    // The quad is cut along the diagonal from vertex 1 to vertex 3, giving (0,1,3) and (1,2,3).
    // The y of 40 becomes -40, while a y of zero must be written without a minus sign.
    const std::vector<std::string> expected = {
        "  triangle {",
        "    <20.00000,-40.00000,-60.00000>,",
        "    <1.00000,0.00000,0.00000>,",
        "    <0.00000,-1.00000,0.50000> ",
        "    texture { Col4 }",
        "  }",
        "  triangle {",
        "    <1.00000,0.00000,0.00000>,",
        "    <1.00000,-1.00000,0.00000>,",
        "    <0.00000,-1.00000,0.50000> ",
        "    texture { Col4 }",
        "  }",
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(lines.size(), 4u + 64 + 3 + 12);  // the line gives nothing
}

TEST_F(ExportersTest, VrmlWorld) {
    SaveVrmlFile(PathOf("e.wrl"), *model_);
    const auto empty = Lines("e.wrl");
    // Nine lines up to diffuseColor[, 256 colours, four lines of an empty Coordinate3 block, two
    // that close the material and the last brace: 272.
    ASSERT_EQ(empty.size(), 9u + 256 + 4 + 2 + 1);
    EXPECT_EQ(empty[0], "#VRML V1.0 ascii");
    EXPECT_EQ(empty[8], "diffuseColor[");
    EXPECT_EQ(empty[9], "  0.0000 0.0000 0.0000,");
    EXPECT_EQ(empty[9 + 7], "  0.9844 0.9844 0.9844,");
    EXPECT_EQ(empty[9 + 255], "  0.9844 0.0000 0.0000,");  // DAC entry 255: (63, 0, 0)
    EXPECT_EQ(empty[265], "]");
    EXPECT_EQ(empty[266], "} #material");
    EXPECT_EQ(empty.back(), "}");
    // With no polygons the whole face set is left out, not written with empty lists.
    EXPECT_EQ(Count(empty, "  IndexedFaceSet{"), 0u);
    ExpectCrLfText("e.wrl");

    model_->AddVertex(Point(20, 40, -60));
    for (int i = 0; i < 3; ++i) model_->AddVertex(Point(i, 0, 0));
    CurrentAttribute = 9;
    model_->AddQuad(0, 1, 2, 3, pfKeepOrder);
    model_->AddLine(1, 2, 0);
    SaveVrmlFile(PathOf("q.wrl"), *model_);
    const auto lines = Lines("q.wrl");
    const std::vector<std::string> tail(lines.begin() + 267, lines.end());
    // Coordinates are divided by 20, so (20,40,-60) becomes (1,2,-3); y keeps its sign here,
    // unlike in the POV-Ray scene. The corners are listed in reverse, and -1 ends the face. The
    // line leaves no entry in either index list, which keeps one material index for each face.
    const std::vector<std::string> expected = {
        "  Coordinate3 {",
        "    point[",
        "      1.0000 2.0000 -3.0000,",
        "      0.0000 0.0000 0.0000,",
        "      0.0500 0.0000 0.0000,",
        "      0.1000 0.0000 0.0000,",
        "    ]",
        "  }",
        "  IndexedFaceSet{",
        "    coordIndex[",
        "      3,2,1,0,-1,",
        "     ]",
        "  materialIndex[",
        "      9,",
        "  ]",
        "}",
        "}",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(ExportersTest, VrmlRepeatsTheSixteenColoursOfA16ColourMode) {
    StartPalette(16);
    SaveVrmlFile(PathOf("e.wrl"), *model_);
    const auto lines = Lines("e.wrl");
    // The table keeps its 256 rows, and row i shows entry i mod 16: row 20 equals row 4, and row
    // 255 equals row 15.
    EXPECT_EQ(lines[9 + 20], lines[9 + 4]);
    EXPECT_EQ(lines[9 + 255], lines[9 + 15]);
}

TEST_F(ExportersTest, PlgFile) {
    SavePlgFile(PathOf("e.plg"), *model_);
    EXPECT_EQ(ReadFileBytes(PathOf("e.plg")), "##MULTI\r\nSAVED 0 0\r\n");

    model_->AddVertex(Point(1.26L, -2, 0.04L));
    for (int i = 1; i < 8; ++i) model_->AddVertex(Point(i, i, -i));
    CurrentAttribute = 3;
    model_->AddQuad(4, 5, 6, 7, pfKeepOrder | pfSmooth);
    model_->AddLine(0, 1, 0);
    SavePlgFile(PathOf("q.plg"), *model_);
    const auto lines = Lines("q.plg");
    // Two header lines, eight vertices and two polygons; unlike in the Java and POV-Ray files, the
    // line counts as a polygon here.
    ASSERT_EQ(lines.size(), 2u + 8 + 2);
    EXPECT_EQ(lines[1], "SAVED 8 2");
    // Coordinates are multiplied by 10, y is negated and the result rounded: 1.26 gives 13, -2
    // gives 20 and 0.04 gives 0.
    EXPECT_EQ(lines[2], "13 20 0");
    EXPECT_EQ(lines[3], "10 -10 -10");
    // The vertex count comes before the indices, which are reversed, and each index is followed by
    // a space, the last one too. The smooth quad and the plain line start with the same value.
    EXPECT_EQ(lines[10], "0x1955 4 7 6 5 4 ");
    EXPECT_EQ(lines[11], "0x1955 2 1 0 ");
}

TEST_F(ExportersTest, AsciiMeshFile) {
    SaveAsciiMeshFile(PathOf("e.asc"), *model_);
    // The object is named after the path exactly as passed to the writer, directory included.
    const std::vector<std::string> empty = {
        "Ambient light color: Red=0.1 Green=0.1 Blue=0.3",
        "Named object: \"" + PathOf("e.asc") + "\"",
        "Tri-mesh, Vertices: 0 Faces: 0",
        "Vertex list:",
        "Face list:",
    };
    EXPECT_EQ(Lines("e.asc"), empty);
    ExpectCrLfText("e.asc");

    for (int i = 0; i < 8; ++i) model_->AddVertex(Point(i * 100, i * 50, 1.26L));
    CurrentAttribute = 3;
    model_->AddQuad(4, 5, 6, 7, pfKeepOrder);
    CurrentAttribute = 123;
    model_->AddTriangle(0, 1, 2, pfKeepOrder);
    model_->AddLine(0, 1, 0);
    SaveAsciiMeshFile(PathOf("q.asc"), *model_);
    const auto lines = Lines("q.asc");
    // The quad counts as two faces, the triangle as one and the line as none.
    EXPECT_EQ(lines[2], "Tri-mesh, Vertices: 8 Faces: 3");
    EXPECT_EQ(lines[4], "Vertex 0: X:0.00000 Y:0.00000 Z:0.01260 ");
    // Coordinates are divided by 100 and y is negated: (100, 50, 1.26) becomes (1, -0.5, 0.0126).
    EXPECT_EQ(lines[5], "Vertex 1: X:1.00000 Y:-0.50000 Z:0.01260 ");
    // Skips four header lines and eight vertices.
    const std::vector<std::string> faces(lines.begin() + 12, lines.end());
    // Here the quad is cut from its first corner, into (4,5,6) and (4,6,7), the other diagonal
    // than in the POV-Ray scene. Each face takes three lines, and the material name pads the
    // attribute to two digits: 3 gives color03, 123 stays color123.
    const std::vector<std::string> expected = {
        "Face list:",  "Face 0: A:4 B:5 C:6 AB:1 BC:1 CA:1", "Material:\"color03\"",
        "Smoothing:1", "Face 1: A:4 B:6 C:7 AB:1 BC:1 CA:1", "Material:\"color03\"",
        "Smoothing:1", "Face 2: A:0 B:1 C:2 AB:1 BC:1 CA:1", "Material:\"color123\"",
        "Smoothing:1",
    };
    EXPECT_EQ(faces, expected);
    // The header's count is the number of face entries.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(": A:") != l.npos; }),
              3);
}

}  // namespace
}  // namespace format_tests
