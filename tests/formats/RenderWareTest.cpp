// RenderWare scripts: the tokenizer, the keyword table, blocks, transforms, prototypes,
// primitives, materials, the writer, and the bounds that keep a hostile script finite.
#include <gtest/gtest.h>

#include <chrono>

#include "FormatTestSupport.h"
#include "formats/FileError.h"
#include "formats/RenderWareFile.h"
#include "host/Display.h"
#include "numbers/Transform.h"
#include "palette/Palette.h"

namespace format_tests {
namespace {

// Runs RenderWare scripts through the loader and checks the model they leave, then checks the
// writer's text line by line and sends it back through the loader. Most loader tests go through
// Load, which writes the text to a file and reads it into a new model, so one test can run a table
// of scripts. ModelError, CurrentTransform, CurrentAttribute and the palette are shared by the
// loader and the tests. Load clears the error first, and TearDown resets the palette after each
// test. Unless a script says Identity, its coordinates come out times 100 with y and z reversed.
class RenderWareTest : public FormatTest {
  protected:
    void TearDown() override {
        ResetPalette();
        FormatTest::TearDown();
    }
    // Loads the script text into a fresh model.
    void Load(const std::string& script) {
        // The error is cleared first so that the value seen afterwards belongs to this script.
        // model_ is replaced, so vertex numbers start at 0 again and references into the previous
        // model must not be kept across a call.
        const std::string path = PathOf("script.rwx");
        WriteFileBytes(path, script);
        ModelError = 0;
        model_ = NewModel();
        LoadRwxFile(path, *model_);
    }
    // The palette as start-up leaves it, with `entries` colours.
    static void StartPalette(int entries) {
        // The DAC is filled with one dull colour before InitPalette, then the interface colours
        // are reserved and loaded from entry 0. Entries after them stay free for colours a script
        // asks for.
        ResetPalette();
        for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), 1, 2, 3);
        InitPalette(entries);
        ReservePalette(0, kInterfaceColours);
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    }
    void ExpectVertex(int i, long double x, long double y, long double z) {
        // Stops this helper before it reads a vertex that is not there. The calling test goes on,
        // because ASSERT returns from the current function only.
        ASSERT_LT(i, model_->VertexCount);
        EXPECT_NEAR(X(*model_, i), x, 1e-6L) << "vertex " << i;
        EXPECT_NEAR(Y(*model_, i), y, 1e-6L) << "vertex " << i;
        EXPECT_NEAR(Z(*model_, i), z, 1e-6L) << "vertex " << i;
    }
};

TEST_F(RenderWareTest, VertexIsScaledBy100WithYAndZReversed) {
    Load("Vertex 1 2 3");
    EXPECT_EQ(ModelError, 0);
    ExpectVertex(0, 100, -200, -300);
    EXPECT_EQ(model_->FileName, PathOf("script.rwx"));
    // Compares addresses, not values: after a load the pointer must be back on the shared identity
    // and not on a transform that belonged to the load.
    EXPECT_EQ(CurrentTransform, &IdentityTransform);
}

TEST_F(RenderWareTest, MissingScriptIsAFileErrorAndLeavesTheModel) {
    model_->AddVertex(Point(1, 2, 3));
    // Called directly, since Load would create the file and start from an empty model.
    LoadRwxFile(PathOf("nowhere.rwx"), *model_);
    EXPECT_EQ(ModelError, meFileError);
    EXPECT_EQ(model_->VertexCount, 1);
}

TEST_F(RenderWareTest, ClumpBeginSetsTheVertexBase) {
    std::string script = "ModelBegin\r\n";
    // These ten vertices come before the clump and move its base to 10. Script indices count from
    // 1 within the clump, so index 1 means 10 + 1 - 1 = 10 and index 4 means 13.
    for (int i = 0; i < 10; ++i) script += "Vertex " + std::to_string(i) + " 0 0\r\n";
    script +=
        "ClumpBegin\r\nVertex 0 0 0\r\nVertex 1 0 0\r\nVertex 1 1 0\r\nVertex 0 1 0\r\nQuad 1 2 3 4\r\n";
    script += "ClumpEnd\r\nModelEnd\r\n";
    Load(script);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model_->PolygonCount, 1);
    const ModelPolygon& quad = model_->Polygons[0];
    EXPECT_EQ(quad.VertexCount, 4);
    // Stored in reverse of the listed order, like the writer's reversed lists.
    EXPECT_EQ(quad.Vertices[0], 13);
    EXPECT_EQ(quad.Vertices[1], 12);
    EXPECT_EQ(quad.Vertices[2], 11);
    EXPECT_EQ(quad.Vertices[3], 10);
    EXPECT_EQ(quad.Flags, pfClosed);
    EXPECT_EQ(model_->JoinCount, 4);  // closed chain
}

// Each script in the table has one complete vertex that must be read, placed after the bad
// statement or before the cut-off one. A count of 1 therefore shows both that reading went on and
// that nothing from the broken part was added, such as the vertex inside the unfinished prototype.
TEST_F(RenderWareTest, MismatchedBlocksAreParseErrorsAndTheRestIsStillRead) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"ClumpEnd without a clump", "ClumpEnd Vertex 1 1 1"},
        {"ModelEnd inside a clump", "ModelBegin ClumpBegin ModelEnd Vertex 1 1 1"},
        {"TransformEnd without a begin", "TransformEnd Vertex 1 1 1"},
        {"ModelEnd with nothing open", "ModelEnd Vertex 1 1 1"},
        {"unknown prototype", "ProtoInstance nothing Vertex 1 1 1"},
        {"statement cut off", "Vertex 1 1 1 Vertex 1 2"},
        {"prototype without ProtoEnd", "Vertex 1 1 1 ProtoBegin p Vertex 5 5 5"},
    };
    for (const auto& c : cases) {
        Load(c.script);
        EXPECT_EQ(ModelError, meParseError) << c.name;
        EXPECT_EQ(model_->VertexCount, 1) << c.name;
    }
    // Blocks still open at the end of the script are no error, unlike an end without its begin.
    Load("ModelBegin ClumpBegin TransformBegin TransformEnd ClumpEnd ModelEnd ClumpBegin");  // left open
    EXPECT_EQ(ModelError, 0);
}

TEST_F(RenderWareTest, CommentsCaseAndLongTokens) {
    const std::string name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ";
    // The two names agree in their first 30 characters and differ after that. The instance below
    // must still find the prototype, so characters past the thirtieth do not count.
    const std::string other40 = name40.substr(0, 30) + "----------";
    Load(
        "# a comment line\r\nvertex 1 0 0 # the rest is a comment: Vertex 9 9 9\r\n"
        "VeRtEx 2 0 0\n# LF line ends end comments too\nvertexext 3 0 0\tprotobegin " +
        name40 + " Vertex 4 0 0 ProtoEnd\r\nProtoInstance " + other40 + "\r\n");
    EXPECT_EQ(ModelError, 0);
    // The three plain vertices and the one from the instance. Defining the prototype adds none by
    // itself.
    ASSERT_EQ(model_->VertexCount, 4);
    ExpectVertex(0, 100, 0, 0);
    ExpectVertex(2, 300, 0, 0);
    ExpectVertex(3, 400, 0, 0);
}

TEST_F(RenderWareTest, ColorAsksThePaletteForComponentsTimes64) {
    // With 256 entries there is room after the interface colours, so the second colour can get an
    // entry of its own.
    StartPalette(256);
    Load(
        "Color 1 1 1 Vertex 0 0 0 Vertex 1 0 0 Vertex 0 1 0 Triangle 1 2 3 Color 0.25 0.5 0.75 Triangle 3 2 "
        "1");
    EXPECT_EQ(ModelError, 0);
    // (64, 64, 64) is held to white, the interface colour 7; the second colour takes the first
    // free entry.
    ASSERT_EQ(model_->PolygonCount, 2);
    EXPECT_EQ(model_->Polygons[0].Attribute, 7);
    EXPECT_EQ(model_->Polygons[1].Attribute, 16);
    // 0.25, 0.5 and 0.75 times 64 give 16, 32 and 48.
    EXPECT_EQ(GetColour(16), (PaletteColour{16, 32, 48}));
    EXPECT_EQ(CurrentAttribute, 16);
}

TEST_F(RenderWareTest, TransformStatements) {
    const long double s = 1;  // the scripts below start from Identity, so no scale by 100
    // Each new statement acts after what is already in force. Scale then Translate gives 1 * 2 + 1
    // = 3 in x. In the Transform case the Scale 5 is thrown away but the base stays: (100, -100,
    // -100) is multiplied by 1, 2, 3 and moved by (10, 20, 30) to (110, -180, -270). Identity
    // removes the base as well, which is why those results are not in hundreds.
    const struct {
        const char* name;
        const char* script;
        long double x, y, z;
    } cases[] = {
        {"Rotate 0 0 1 90 is a quarter turn about z", "Identity Rotate 0 0 1 90 Vertex 1 0 0", 0, -s, 0},
        {"Translate after Scale", "Identity Scale 2 3 4 Translate 1 1 1 Vertex 1 1 1", 3, 4, 5},
        {"Scale after the base transform", "Scale 2 2 2 Vertex 1 1 1", 200, -200, -200},
        {"Transform replaces the current transform and acts after the base",
         "Scale 5 5 5 Transform 1 0 0 0 0 2 0 0 0 0 3 0 10 20 30 1 Vertex 1 1 1", 110, -180, -270},
        {"Translate acts after the current transform, in model units", "Translate 5 6 7 Vertex 1 1 1", 105,
         -94, -93},
        {"TransformEnd restores the saved transform",
         "TransformBegin Translate 7 7 7 TransformEnd Vertex 1 1 1", 100, -100, -100},
    };
    for (const auto& c : cases) {
        Load(c.script);
        EXPECT_EQ(ModelError, 0) << c.name;
        ASSERT_EQ(model_->VertexCount, 1) << c.name;
        EXPECT_NEAR(X(*model_, 0), c.x, 1e-6L) << c.name;
        EXPECT_NEAR(Y(*model_, 0), c.y, 1e-6L) << c.name;
        EXPECT_NEAR(Z(*model_, 0), c.z, 1e-6L) << c.name;
    }
}

TEST_F(RenderWareTest, PolygonStatements) {
    const std::string square = "Vertex 0 0 0 Vertex 1 0 0 Vertex 1 1 0 Vertex 0 1 0 Vertex 0 2 0 ";
    // The five-sided polygon gets 5 joins, its outline; the edge where it is split into quad and
    // triangle is not joined. A count of 256 acts as 0, as if only its low byte were kept. In the
    // last case the triangles have three edges each and share 2-3, so 3 + 3 - 1 = 5 joins remain.
    const struct {
        const char* name;
        std::string script;
        int polygons, joins;
        uint16_t error;
    } cases[] = {
        {"Polygon of five vertices: a quad and a triangle", square + "Polygon 5 1 2 3 4 5", 2, 5, 0},
        {"Polygon count 0 adds nothing", square + "Polygon 0 Vertex 3 3 3", 0, 0, 0},
        {"Polygon count 256 is 0", square + "Polygon 256 Vertex 3 3 3", 0, 0, 0},
        {"Polygon of one vertex adds nothing", square + "Polygon 1 1", 0, 0, 0},
        {"Polygon of two vertices is a line", square + "PolygonExt 2 1 2", 1, 1, 0},
        {"an index past the vertices drops the statement", square + "Triangle 1 2 6 Triangle 1 2 3", 1, 3, 0},
        {"index 0 drops the statement", square + "Quad 0 1 2 3", 0, 0, 0},
        {"shared edges are joined once", square + "Triangle 1 2 3 Triangle 3 2 4", 2, 5, 0},
    };
    for (const auto& c : cases) {
        Load(c.script);
        // The expected error is 0 in every row: a statement with a bad index is dropped silently
        // and does not count as a parse error.
        EXPECT_EQ(ModelError, c.error) << c.name;
        EXPECT_EQ(model_->PolygonCount, c.polygons) << c.name;
        EXPECT_EQ(model_->JoinCount, c.joins) << c.name;
    }
}

TEST_F(RenderWareTest, SamplingKeywordsSetThePolygonFlags) {
    // Sampling settings stay in force until changed, so they shape the polygons that follow. The
    // unknown word after the last LightSampling must not turn smoothing on again.
    Load(
        "Vertex 0 0 0 Vertex 1 0 0 Vertex 0 1 0 LightSampling Vertex GeometrySampling Wireframe Triangle 1 2 "
        "3 "
        "LightSampling Facet GeometrySampling Solid LightSampling other Triangle 3 2 1");
    ASSERT_EQ(model_->PolygonCount, 2);
    EXPECT_EQ(model_->Polygons[0].Flags, pfClosed | pfSmooth | pfOutline);
    EXPECT_EQ(model_->Polygons[1].Flags, pfClosed);
}

TEST_F(RenderWareTest, Primitives) {
    // An n-sided cap is cut into quads: the cone's 8-sided base gives 3 and each 6-sided cylinder
    // end gives 2. For Sphere 1 4 the four levels are two poles and two rings of 8 points, so 2 +
    // 16 vertices, with 8 triangles at each pole and 8 quads between the rings. Segment counts of
    // zero or less add nothing and raise no error.
    const struct {
        const char* name;
        const char* script;
        int vertices, polygons;
    } cases[] = {
        {"Block", "Block 2 4 6", 8, 6},
        {"Cone", "Cone 1 1 8", 9, 8 + 3},
        {"Cylinder", "Cylinder 1 1 1 6", 12, 6 + 2 * 2},
        {"Sphere: 2n points per ring, n levels", "Sphere 1 4", 2 + 2 * 8, 8 + 8 + 8},
        {"Disc: points only", "Disc 0 1 5", 5, 0},
        {"a segment count of 0 adds nothing", "Cone 1 1 0 Sphere 1 -3 Disc 1 1 0", 0, 0},
    };
    for (const auto& c : cases) {
        Load(c.script);
        EXPECT_EQ(ModelError, 0) << c.name;
        EXPECT_EQ(model_->VertexCount, c.vertices) << c.name;
        EXPECT_EQ(model_->PolygonCount, c.polygons) << c.name;
        for (int i = 0; i < model_->PolygonCount; ++i) {
            EXPECT_TRUE(model_->Polygons[i].Flags & pfClosed) << c.name;
        }
    }
    // The block is centred on the origin with the script's extents, times 100.
    Load("Block 2 4 6");
    // Starting from 0 is enough because the block reaches to both sides of the origin. An extent
    // of 2 means 1 each way, so 100 after scaling.
    long double maxX = 0, maxY = 0, maxZ = 0;
    for (int i = 0; i < 8; ++i) {
        maxX = std::max(maxX, X(*model_, i));
        maxY = std::max(maxY, Y(*model_, i));
        maxZ = std::max(maxZ, Z(*model_, i));
    }
    EXPECT_NEAR(maxX, 100, 1e-6L);
    EXPECT_NEAR(maxY, 200, 1e-6L);
    EXPECT_NEAR(maxZ, 300, 1e-6L);
    // The cone's apex points along the script's +y (the model's -y).
    Load("Cone 2 1 8");
    // The eight ring vertices come first, so the apex is vertex 8. The height of 2 puts it at
    // -200.
    ExpectVertex(8, 0, -200, 0);
    EXPECT_EQ(CurrentTransform, &IdentityTransform);
}

TEST_F(RenderWareTest, Prototypes) {
    Load(
        "ProtoBegin tri Vertex 0 0 0 Vertex 1 0 0 Vertex 0 1 0 Triangle 1 2 3 ProtoEnd "
        "ProtoInstanceGeometry tri Translate 5 0 0 ProtoInstanceGeometry tri Vertex 9 9 9");
    EXPECT_EQ(ModelError, 0);
    // Two instances of three vertices and one plain vertex.
    ASSERT_EQ(model_->VertexCount, 7);
    ASSERT_EQ(model_->PolygonCount, 2);
    // The second instance starts at vertex 3, so its script index 3 is 3 + 3 - 1 = 5, and it comes
    // first because the order is reversed.
    EXPECT_EQ(model_->Polygons[1].Vertices[0], 5);  // the second instance's own vertices
    ExpectVertex(4, 105, 0, 0);                     // the translation acts after the scale by 100
    // The translation was made outside the prototype, so it still holds here: 9 * 100 + 5 = 905.
    ExpectVertex(6, 905, -900, -900);
}

TEST_F(RenderWareTest, HostileScriptsEnd) {
    std::string doubling = "Vertex 1 1 1 ";
    // Each prototype instances the one before it twice: 2^40 replays without the token budget.
    doubling += "ProtoBegin p0 Translate 0 0 0 ProtoEnd ";
    for (int i = 1; i <= 40; ++i) {
        doubling += "ProtoBegin p" + std::to_string(i) + " ProtoInstance p" + std::to_string(i - 1) +
                    " ProtoInstance p" + std::to_string(i - 1) + " ProtoEnd ";
    }
    doubling += "ProtoInstance p40";
    std::string deep = "Vertex 1 1 1 ";
    // The begins and ends match, so the parse error can come only from a limit on the nesting
    // depth.
    for (int i = 0; i < 1000; ++i) deep += "TransformBegin ";
    for (int i = 0; i < 1000; ++i) deep += "TransformEnd ";
    // By the pattern of 2n points a ring, Sphere 1 30000 would need 29998 * 60000 + 2 vertices,
    // about 1.8 billion, so the size must be checked before anything is built. One scale by about
    // 1e30 still fits a stored real; a second one, or a vertex coordinate of that size, goes
    // beyond its limit of about 1.7e38.
    const struct {
        const char* name;
        std::string script;
        uint16_t error;
    } cases[] = {
        {"a prototype that instances itself",
         "Vertex 1 1 1 ProtoBegin a ProtoInstance a ProtoEnd ProtoInstance a", meParseError},
        {"prototypes that instance each other",
         "Vertex 1 1 1 ProtoBegin a ProtoInstance b ProtoEnd ProtoBegin b ProtoInstance a ProtoEnd "
         "ProtoInstance a",
         meParseError},
        {"exponential instancing", doubling, meParseError},
        {"deep TransformBegin nesting", deep, meParseError},
        {"a sphere far too large", "Vertex 1 1 1 Sphere 1 30000", meVerticesFull},
        {"a cone far too large", "Vertex 1 1 1 Cone 1 1 32767", meVerticesFull},
        {"a scale too large for the stored reals",
         "Vertex 1 1 1 Scale " + std::string(30, '9') + " 1 1 Scale " + std::string(30, '9') + " 1 1",
         meNumberOverflow},
        {"a vertex too large after the transform",
         "Vertex 1 1 1 Scale " + std::string(30, '9') + " 1 1 Vertex " + std::string(30, '9') + " 1 1",
         meNumberOverflow},
        // A parse error must not hide a later error that needs the roll-back.
        {"a parse error, then a sphere far too large", "Vertex 1 1 1 ClumpEnd Sphere 1 30000",
         meVerticesFull},
        {"a parse error, then a scale too large",
         "Vertex 1 1 1 ModelEnd Scale " + std::string(30, '9') + " 1 1 Scale " + std::string(30, '9') +
             " 1 1",
         meNumberOverflow},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        Load(c.script);
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(ModelError, c.error) << c.name;
        // The vertex read before the trouble must survive, also where the failing statement is
        // rolled back.
        EXPECT_GE(model_->VertexCount, 1) << c.name;
        EXPECT_LT(seconds, 30.0) << c.name;  // a guard against hangs, not a speed measurement
        // The transform must be put back even when the load ends in an error or inside nested
        // blocks.
        EXPECT_EQ(CurrentTransform, &IdentityTransform) << c.name;
    }
}

TEST_F(RenderWareTest, BlanksDoNotBuyReplays) {
    // A doubling chain of prototypes that each add a vertex: the replays end when the budget is
    // spent, and megabytes of blanks around the instance must not buy more of them.
    std::string chain = "ProtoBegin p0 Vertex 0 0 0 ProtoEnd ";
    for (int i = 1; i <= 30; ++i) {
        chain += "ProtoBegin p" + std::to_string(i) + " ProtoInstance p" + std::to_string(i - 1) +
                 " ProtoInstance p" + std::to_string(i - 1) + " ProtoEnd ";
    }
    const std::string instance = "ProtoInstance p30 ";
    Load(chain + instance);
    EXPECT_EQ(ModelError, meParseError);
    const uint16_t vertices = model_->VertexCount;
    EXPECT_GT(vertices, 0);
    // A count below the capacity shows that the budget ended the load and not a full model.
    EXPECT_LT(vertices, model_->VertexCapacity);
    for (const size_t blanks : {size_t{1} << 20, size_t{3} << 20}) {
        SCOPED_TRACE(blanks);
        Load(chain + std::string(blanks, ' ') + "\r\n" + instance + std::string(blanks, '\t'));
        EXPECT_EQ(ModelError, meParseError);
        // With 1 and then 3 megabytes of blanks on either side the count must be exactly the same,
        // so the budget may not grow with the length of the file.
        EXPECT_EQ(model_->VertexCount, vertices);
    }
}

TEST_F(RenderWareTest, WriterHeaderAndFirstPolygonLines) {
    model_->AddVertex(Point(100, -200, -300));
    model_->AddVertex(Point(0, 0, 0));
    model_->AddVertex(Point(50, 0, 0));
    CurrentAttribute = 3;
    // Components are written divided by 64: 32 gives 0.50000, 16 gives 0.25000 and 63 gives
    // 0.98438.
    AttributeTable[3].Red = 32;
    AttributeTable[3].Green = 16;
    AttributeTable[3].Blue = 63;
    model_->AddTriangle(0, 1, 2, pfKeepOrder);
    SaveRwxFile(PathOf("out.rwx"), *model_);
    const auto lines = SplitCrLfLines(ReadFileBytes(PathOf("out.rwx")));
    // The writer undoes the loader's base, so (100, -200, -300) becomes 1 2 3, and it lists
    // vertices from 1 in reverse order. The blanks at the line ends are part of the comparison;
    // the Surface line after a colour has none.
    const std::vector<std::string> expected = {
        "ModelBegin ",
        "  ClumpBegin ",
        "    Surface 0.200000 0.900000 0.400000 ",
        "    GeometrySampling Solid ",
        "    Texture NULL ",
        "    Vertex 1.00000 2.00000 3.00000 ",
        "    Vertex 0.00000 0.00000 0.00000 ",
        "    Vertex 0.50000 0.00000 0.00000 ",
        "    color 0.50000 0.25000 0.98438 ",
        "    Surface 0.39063 0.78125 0.99609",
        "    triangle 3 2 1 ",
        "  ClumpEnd ",
        "ModelEnd ",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(RenderWareTest, WriterSamplingAndColourLinesFollowChanges) {
    std::array<std::array<uint8_t, 3>, 16> colours;
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 3; ++c) colours[i][c] = kDefaultPalette[3 * i + c];
    }
    InitAttributeTable(colours);
    for (int i = 0; i < 4; ++i) model_->AddVertex(Point(i, i, i));
    CurrentAttribute = 1;
    model_->AddQuad(0, 1, 2, 3, pfKeepOrder | pfSmooth);
    // Same colour and same smoothing as the quad before, so the one setting written for it is
    // GeometrySampling Wireframe.
    model_->AddQuad(0, 1, 2, 3, pfKeepOrder | pfSmooth | pfOutline);
    CurrentAttribute = 2;
    model_->AddTriangle(0, 1, 2, pfKeepOrder | pfDoubleSided);
    // The line leaves nothing in the file: the expected text goes from the triangle straight to
    // ClumpEnd.
    model_->AddLine(0, 1, 0);
    SaveRwxFile(PathOf("out.rwx"), *model_);
    const auto lines = SplitCrLfLines(ReadFileBytes(PathOf("out.rwx")));
    // Skips the five header lines and the four vertex lines.
    const std::vector<std::string> tail(lines.begin() + 9, lines.end());
    const std::vector<std::string> expected = {
        "    color 0.09375 0.09375 0.12500 ",  // attribute 1 of the start-up table
        "    Surface 0.39063 0.78125 0.99609",
        "    LightSampling Vertex ",
        "    Quad 4 3 2 1 ",
        "    GeometrySampling Wireframe ",
        "    Quad 4 3 2 1 ",
        "    color 0.25000 0.26563 0.34375 ",
        "    Surface 0.39063 0.78125 0.99609",
        "    LightSampling Facet ",
        "    GeometrySampling Solid ",
        "    triangle 3 2 1 ",
        "  ClumpEnd ",
        "ModelEnd ",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(RenderWareTest, RoundTripKeepsPositionsOrderAndSamplingFlags) {
    for (int i = 0; i < 6; ++i) model_->AddVertex(Point(i * 12.345L, -i * 3.5L, i * i - 7.25L));
    CurrentAttribute = 2;
    model_->AddQuad(0, 1, 2, 3, pfKeepOrder | pfSmooth);
    model_->AddTriangle(3, 4, 5, pfKeepOrder | pfOutline | pfDoubleSided);
    model_->AddTriangle(5, 3, 0, pfKeepOrder);
    SaveRwxFile(PathOf("rt.rwx"), *model_);

    auto loaded = NewModel();
    // Load is not used here because it would replace model_, which is still needed for the
    // comparison.
    LoadRwxFile(PathOf("rt.rwx"), *loaded);
    ASSERT_EQ(ModelError, 0);
    ASSERT_EQ(loaded->VertexCount, 6);
    for (int i = 0; i < 6; ++i) {
        // Five decimals in units of 100 can be off by 0.000005 * 100 = 0.0005.
        EXPECT_NEAR(X(*loaded, i), X(*model_, i), 0.0005L) << i;
        EXPECT_NEAR(Y(*loaded, i), Y(*model_, i), 0.0005L) << i;
        EXPECT_NEAR(Z(*loaded, i), Z(*model_, i), 0.0005L) << i;
    }
    ASSERT_EQ(loaded->PolygonCount, 3);
    for (int i = 0; i < 3; ++i) {
        const ModelPolygon& a = model_->Polygons[i];
        const ModelPolygon& b = loaded->Polygons[i];
        ASSERT_EQ(b.VertexCount, a.VertexCount) << i;
        // The writer and the loader each reverse the list, so the order must come out as it went
        // in.
        for (int k = 0; k < a.VertexCount; ++k) EXPECT_EQ(b.Vertices[k], a.Vertices[k]) << i;
        // Only these two flags have a keyword in the script. pfDoubleSided of the first triangle
        // is lost, so comparing all flags would fail.
        EXPECT_EQ(b.Flags & (pfSmooth | pfOutline), a.Flags & (pfSmooth | pfOutline)) << i;
        EXPECT_TRUE(b.Flags & pfClosed) << i;
    }
    // Joins along every polygon edge, each once: the last triangle shares 3-5 and 0-3.
    EXPECT_EQ(loaded->JoinCount, 4 + 3 + 1);
}

}  // namespace
}  // namespace format_tests
