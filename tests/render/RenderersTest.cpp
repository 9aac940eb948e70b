// The renderers: the calls they make through the driver table (recorded), the pixels they give
// on both drivers, and the painter's sort.
#include "render/Renderers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/PolygonSort.h"
#include "render/Projection.h"
#include "tests/gfx/DriverFixture.h"

namespace {

// ---- a driver table that records its calls --------------------------------------------------

std::vector<std::string> Calls;

std::string Join(std::initializer_list<int> values) {
    std::string text;
    // The list holds ints, so byte colours are written as numbers and not as characters.
    for (int v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

void RecordLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The colour is not an argument but a global, so its value at the moment of the call goes into
    // the record.
    Calls.push_back("line " + Join({x1, y1, x2, y2}) + " c" + std::to_string(DrawColour));
}
void RecordTriangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3) {
    Calls.push_back("fill " + Join({x1, y1, x2, y2, x3, y3}) + " c" + std::to_string(FillColour));
}
void RecordSmooth(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, uint8_t c1,
                  uint8_t c2, uint8_t c3) {
    // The three vertex colours come as arguments, so FillColour plays no part in this record.
    Calls.push_back("smooth " + Join({x1, y1, x2, y2, x3, y3}) + " c" + Join({c1, c2, c3}));
}
void RecordPixel(int16_t x, int16_t y) {
    Calls.push_back("pixel " + Join({x, y}));
}
void RecordGlyph(int16_t x, int16_t y, const uint8_t*, int rows) {
    // The glyph's bits are left out; their look is checked by the pixel tests further down.
    Calls.push_back("glyph " + Join({x, y, rows}) + " c" + std::to_string(DrawColour));
}

// Swaps the global driver table for one that writes each call as text into Calls. The tests then
// compare whole call lists, so order, coordinates and colours are checked together, without a
// screen.
class RecordedRenderer : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetModelState();
        saved = Driver;
        // An empty table first, so that no entry of the previous driver stays behind and is called
        // unrecorded.
        Driver = DriverTable();
        Driver.DrawLine = RecordLine;
        Driver.FillTriangle = RecordTriangle;
        Driver.FillTriangleSmooth = RecordSmooth;
        Driver.PutPixel = RecordPixel;
        Driver.DrawGlyph = RecordGlyph;
        Calls.clear();
        // Attributes 0 to 19 draw in the colour of their own number, so "c5" in a record stands
        // for attribute 5 unless a test changes the table.
        for (int i = 0; i < 20; ++i) AttributeTable[i].ColourIndex = uint8_t(i);
    }
    void TearDown() override {
        Driver = saved;
        ResetModelState();
    }

    // A vertex already projected to (sx, sy) at the given depth.
    uint16_t Point(int16_t sx, int16_t sy, double depth = 1) {
        Vector3 v;
        SetVector(0, 0, 0, v);
        model.AddVertex(v);
        const uint16_t i = uint16_t(model.VertexCount - 1);
        // The screen point and depth are set directly, so these tests don't depend on the
        // projection.
        model.ScreenPoints[i] = {sx, sy};
        model.VertexDepth[i] = Real48(static_cast<long double>(depth));
        return i;
    }

    Model model{32, 32, 32};
    DriverTable saved;
};

TEST_F(RecordedRenderer, KeepsClockwiseTrianglesUnlessDoubleSided) {
    const uint16_t a = Point(0, 0), b = Point(10, 0), c = Point(0, 10);
    CurrentAttribute = 5;
    model.AddTriangle(a, b, c, pfKeepOrder);  // clockwise on the screen
    DrawPolygons(dmByAttribute, model);
    EXPECT_EQ(Calls, std::vector<std::string>{"fill 0 0 10 0 0 10 c5"});

    Calls.clear();
    // Emptying the model puts the next triangle at index 0, where its flags are changed below.
    model.PolygonCount = 0;
    model.AddTriangle(a, c, b, pfKeepOrder);  // the same, anticlockwise
    DrawPolygons(dmByAttribute, model);
    EXPECT_TRUE(Calls.empty());

    model.Polygons[0].Flags |= pfDoubleSided;
    DrawPolygons(dmByAttribute, model);
    // The vertices keep their anticlockwise order; the flag lifts the culling but doesn't turn the
    // triangle round.
    EXPECT_EQ(Calls, std::vector<std::string>{"fill 0 0 0 10 10 0 c5"});
}

TEST_F(RecordedRenderer, CullsLargeTrianglesBySignAlone) {
    // The cross product for these corners is 1023 * 767 = 784641, far beyond 16 bits; cut to that
    // size it could take the wrong sign.
    const uint16_t a = Point(0, 0), b = Point(1023, 0), c = Point(0, 767), d = Point(1023, 767);
    model.AddTriangle(a, b, d, pfKeepOrder);
    model.AddTriangle(a, d, c, pfKeepOrder);
    model.AddTriangle(a, c, b, pfKeepOrder);  // anticlockwise
    DrawPolygons(dmFlatShaded, model);
    EXPECT_EQ(Calls.size(), 2u);
}

TEST_F(RecordedRenderer, SmoothQuadUsesTheNextThreeColours) {
    // The colour of P0; the quad's other corners take 21, 22 and 23.
    AttributeTable[7].ColourIndex = 20;
    CurrentAttribute = 7;
    const uint16_t a = Point(0, 0), b = Point(10, 0), c = Point(10, 10), d = Point(0, 10);
    model.AddQuad(a, b, c, d, pfKeepOrder);
    DrawPolygons(dmSmoothShaded, model);
    // The quad is split along P0-P2 into P0 P1 P2 and P0 P3 P2. Both parts give P0 colour 20 and
    // P2 colour 22, so the shading meets along the shared diagonal.
    EXPECT_EQ(Calls, (std::vector<std::string>{"smooth 0 0 10 0 10 10 c20 21 22",
                                               "smooth 0 0 0 10 10 10 c20 23 22"}));

    // The same quad flat: two fills split along P0-P2.
    Calls.clear();
    DrawPolygons(dmFlatShaded, model);
    EXPECT_EQ(Calls, (std::vector<std::string>{"fill 0 0 10 0 10 10 c20", "fill 0 0 0 10 10 10 c20"}));
}

TEST_F(RecordedRenderer, SmoothColoursWrapPastTheLastIndex) {
    AttributeTable[3].ColourIndex = 254;
    CurrentAttribute = 3;
    const uint16_t a = Point(0, 0), b = Point(10, 0), c = Point(10, 10), d = Point(0, 10);
    // pfSmooth shades this one polygon although the mode goes by attribute.
    model.AddQuad(a, b, c, d, pfKeepOrder | pfSmooth);
    DrawPolygons(dmByAttribute, model);
    // 254 + 2 and 254 + 3 wrap in a byte to 0 and 1.
    EXPECT_EQ(Calls, (std::vector<std::string>{"smooth 0 0 10 0 10 10 c254 255 0",
                                               "smooth 0 0 0 10 10 10 c254 1 0"}));
}

TEST_F(RecordedRenderer, AbsoluteColourAndOutlineKeepTheirLookInSmoothMode) {
    CurrentAttribute = 4;
    const uint16_t a = Point(0, 0), b = Point(10, 0), c = Point(10, 10), d = Point(0, 10);
    model.AddTriangle(a, b, c, pfKeepOrder | pfAbsColour);
    DrawPolygons(dmSmoothShaded, model);
    // A flat fill in one colour, where smooth mode would otherwise make a shaded call.
    EXPECT_EQ(Calls, std::vector<std::string>{"fill 0 0 10 0 10 10 c4"});

    Calls.clear();
    // The assignment replaces the earlier flags, so pfAbsColour is gone. Without pfClosed the edge
    // from the last vertex back to the first is not drawn.
    model.Polygons[0].Flags = pfOutline;  // an open outline
    model.AddQuad(a, b, c, d, pfKeepOrder | pfOutline | pfClosed);
    DrawPolygons(dmSmoothShaded, model);
    // Two lines for the open triangle and four for the closed quad.
    std::vector<std::string> expected = {"line 0 0 10 0 c4",   "line 10 0 10 10 c4", "line 0 0 10 0 c4",
                                         "line 10 0 10 10 c4", "line 10 10 0 10 c4", "line 0 10 0 0 c4"};
    // Both polygons have the same depth: their order is not fixed, so compare as sets.
    std::sort(Calls.begin(), Calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Calls, expected);
}

TEST_F(RecordedRenderer, HiddenLinesOutlinesFrontFacesAndKeepsLines) {
    CurrentAttribute = 2;
    const uint16_t a = Point(0, 0), b = Point(10, 0), c = Point(0, 10);
    // A two-vertex polygon has no facing, so it must not be culled with the back faces.
    model.AddLine(a, b, 0);
    model.AddTriangle(a, c, b, pfKeepOrder);  // faces away: disappears
    model.AddTriangle(a, b, c, pfKeepOrder);
    DrawPolygons(dmHiddenLines, model);
    // The first edge appears twice, once from the line and once from the front triangle; the other
    // two entries are that triangle's remaining edges.
    std::vector<std::string> expected = {"line 0 0 10 0 c2", "line 0 0 10 0 c2", "line 10 0 0 10 c2",
                                         "line 0 10 0 0 c2"};
    std::sort(Calls.begin(), Calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Calls, expected);
}

TEST_F(RecordedRenderer, DrawsFarPolygonsFirstAndRestoresFillColour) {
    CurrentAttribute = 1;
    const uint16_t a = Point(0, 0, 2), b = Point(10, 0, 2), c = Point(0, 10, 2);
    const uint16_t d = Point(0, 0, 9), e = Point(20, 0, 9), f = Point(0, 20, 9);
    model.AddTriangle(a, b, c, pfKeepOrder);
    CurrentAttribute = 2;
    model.AddTriangle(d, e, f, pfKeepOrder);
    // A value none of the polygons uses, so a colour left behind by the drawing would show.
    FillColour = 13;
    DrawPolygons(dmFlatShaded, model);
    // The triangle at depth 9 was added last but comes first: its key -9 sorts before -2. The
    // nearer one then paints over it.
    EXPECT_EQ(Calls, (std::vector<std::string>{"fill 0 0 20 0 0 20 c2", "fill 0 0 10 0 0 10 c1"}));
    EXPECT_EQ(FillColour, 13);
}

// The exporters write an attribute's palette colour; the screen shows the same colour, also for
// the attributes the table does not hold.
TEST_F(RecordedRenderer, AttributesBeyondTheTableDrawInThePaletteColourOfTheirNumber) {
    const uint16_t a = Point(0, 0), b = Point(10, 0), c = Point(0, 10);
    model.AddTriangle(a, b, c, pfKeepOrder);
    // Set after the add, so the record holds a number without an entry of its own in the table;
    // the colour is then the number itself.
    model.Polygons[0].Attribute = 250;
    DrawPolygons(dmFlatShaded, model);
    EXPECT_EQ(Calls, std::vector<std::string>{"fill 0 0 10 0 0 10 c250"});
}

TEST_F(RecordedRenderer, DotsJoinsAndMarkersStartWhereTheNewPartStarts) {
    const uint16_t a = Point(1, 2), b = Point(3, 4), c = Point(5, 6);
    model.AddJoin(a, b);
    model.AddJoin(b, c);
    // Vertex 0 and join 0 now count as old, so nothing below may draw them alone.
    model.FirstNewVertex = 1;
    model.FirstNewJoin = 1;
    DrawColour = 10;
    DrawDots(model);
    DrawJoins(model);
    DrawMarkers(true, model);
    // A marker glyph is placed 3 left of and 2 above its vertex: (3, 4) gives (0, 2). It has
    // colour 7 although DrawColour is 10, which only the join takes over.
    EXPECT_EQ(Calls, (std::vector<std::string>{"pixel 3 4", "pixel 5 6", "line 3 4 5 6 c10", "glyph 0 2 5 c7",
                                               "glyph 2 4 5 c7"}));
}

TEST_F(RecordedRenderer, MarkersOfTheSelectionGoInSelectionOrder) {
    Point(10, 10);
    Point(20, 20);
    Point(30, 30);
    // With false the markers follow the selection, which is still empty, so nothing is drawn
    // although the model has three vertices.
    DrawMarkers(false, model);
    EXPECT_TRUE(Calls.empty());
    model.SelectVertex(2);
    model.SelectVertex(0);
    DrawMarkers(false, model);
    // Vertex 2 was selected first, so its marker at (30 - 3, 30 - 2) comes before that of vertex
    // 0.
    EXPECT_EQ(Calls, (std::vector<std::string>{"glyph 27 28 5 c7", "glyph 7 8 5 c7"}));
}

TEST_F(RecordedRenderer, LightModesDrawNoPolygons) {
    const uint16_t a = Point(0, 0), b = Point(10, 0), c = Point(0, 10);
    model.AddTriangle(a, b, c, pfKeepOrder);
    // These two modes leave the polygons out even when the model has some that face the viewer.
    DrawPolygons(dmDots, model);
    DrawPolygons(dmLines, model);
    EXPECT_TRUE(Calls.empty());
}

// ---- pixels through the real drivers ---------------------------------------------------------

class RendererPixels : public BothDrivers {
  protected:
    void SetUp() override {
        // The base fixture comes first here and last in TearDown, so the model state is set and
        // reset while the base fixture is in force.
        BothDrivers::SetUp();
        ResetModelState();
        AttributeTable[9].ColourIndex = 9;
        CurrentAttribute = 9;
    }
    void TearDown() override {
        ResetModelState();
        BothDrivers::TearDown();
    }
    Model model{8, 8, 8};
};

TEST_P(RendererPixels, MarkerIsAHollowSquareCentredOnTheVertex) {
    Vector3 v;
    SetVector(0, 0, 0, v);
    model.AddVertex(v);
    model.ScreenPoints[0] = {10, 10};
    DrawMarkers(true, model);
    // The picture starts at the glyph's corner (7, 8). Its first column is empty, so the square
    // covers columns and rows 8 to 12, with (10, 10) in the middle.
    ExpectPicture(7, 8, R"(
        .77777.
        .7...7.
        .7...7.
        .7...7.
        .77777.
    )");
    EXPECT_EQ(ChangedOutside(8, 8, 12, 12), 0);
}

TEST_P(RendererPixels, FrontFacingTriangleFillsBackFacingLeavesNothing) {
    Vector3 v;
    SetVector(0, 0, 0, v);
    for (int i = 0; i < 3; ++i) model.AddVertex(v);
    // Written after the vertices were added, in place of a projection; the three vertices share
    // one position in space.
    model.ScreenPoints[0] = {2, 2};
    model.ScreenPoints[1] = {12, 2};
    model.ScreenPoints[2] = {2, 12};
    model.AddTriangle(0, 2, 1, pfKeepOrder);
    DrawPolygons(dmFlatShaded, model);
    EXPECT_EQ(CountColour(9), 0);
    // The back-facing polygon stays in the model and is passed over again; the pixels counted
    // below come from this second one.
    model.AddTriangle(0, 1, 2, pfKeepOrder);
    DrawPolygons(dmFlatShaded, model);
    // Legs of 10 give an area of about 50 pixels, so the bound leaves room for how a driver treats
    // the edges.
    EXPECT_GT(CountColour(9), 20);
    EXPECT_EQ(ChangedOutside(2, 2, 12, 12), 0);
}

// A line to a vertex far outside the view keeps its direction: the screen points are held to
// 16 bits per coordinate, which once bent such a line towards the corner of that range. Joins,
// two-vertex polygons and outlines all go the true way, here from the centre of a 640 x 480
// screen towards (50000, 100000) pixels away: through x = 320 + 119 at the bottom row.
TEST_P(RendererPixels, LinesToFarVerticesAreCutAtTheScreenNotBent) {
    Vector3 v;
    for (const auto& p : {std::pair{0, 0}, std::pair{50000, 100000}, std::pair{-50000, 100000}}) {
        SetVector(Real(p.first), Real(p.second), 0, v);
        model.AddVertex(v);
    }
    ProjectFlat(kPlaneXY, 320, 240, Real(1), model);
    // Makes sure the far point really was held to the limit; otherwise the cases below would not
    // test the cut at all.
    ASSERT_EQ(model.ScreenPoints[1].y, kScreenPointLimit);
    struct Case {
        const char* what;
        std::function<void()> draw;
    } cases[] = {
        {"a join",
         [&] {
             model.AddJoin(0, 1);
             DrawColour = 9;
             DrawJoins(model);
         }},
        {"a two-vertex polygon",
         [&] {
             model.AddLine(0, 1, pfKeepOrder);
             DrawPolygons(dmFlatShaded, model);
         }},
        {"an outline",
         [&] {
             // pfDoubleSided keeps the facing test from dropping the outline. Its edge to vertex 2
             // runs down to the left, away from the half that is scanned below.
             model.AddTriangle(0, 1, 2, pfKeepOrder | pfDoubleSided);
             DrawPolygons(dmHiddenLines, model);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on a blank screen, so a line left by the case before can't satisfy the
        // checks.
        Paint(0, 0, 639, 479, 0);
        // The joins and polygons of the previous case go, while the three projected vertices stay
        // for the next one.
        model.JoinCount = model.PolygonCount = 0;
        c.draw();
        int bottomX = -1;
        // Scans the bottom row from the centre to the right and keeps the last lit pixel.
        for (int x = 320; x < 640; ++x)
            if (Pixel(x, 479) == 9) bottomX = x;
        // The line goes one across for two down: 239 rows give 119.5 columns, so 439 with one
        // pixel of play. A line bent to the corner of the range would run at nearly 45 degrees and
        // end much further right.
        EXPECT_NEAR(bottomX, 439, 1);
        EXPECT_EQ(Pixel(380, 360), 9) << "the line passes (380, 360)";
    }
}

// Runs each RendererPixels test once for each of the two parameter values, with DriverName naming
// the runs.
INSTANTIATE_TEST_SUITE_P(BothDrivers, RendererPixels, ::testing::Values(1, 3), DriverName);

// ---- the sort -----------------------------------------------------------------------------

class DepthSort : public ::testing::Test {
  protected:
    // Polygons whose attribute records their original place, with the given keys.
    void Fill(const std::vector<double>& keys) {
        model.PolygonCount = uint16_t(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            model.Polygons[i] = ModelPolygon();
            // A byte repeats after 256 polygons, so the full original place also goes into the
            // first vertex index, which the checks read.
            model.Polygons[i].Attribute = uint8_t(i % 256);
            model.Polygons[i].Vertices[0] = uint16_t(i);
            model.PolygonDepth[i] = Real48(static_cast<long double>(keys[i]));
        }
    }
    void ExpectSortedPermutationOf(const std::vector<double>& keys) {
        // Marks each original place as it turns up; with as many records as keys, no repeat means
        // that none was lost.
        std::vector<bool> seen(keys.size(), false);
        for (size_t i = 0; i < keys.size(); ++i) {
            const uint16_t original = model.Polygons[i].Vertices[0];
            // Fatal, because the value is used as an index into seen and keys right after.
            ASSERT_LT(original, keys.size());
            EXPECT_FALSE(seen[original]);
            seen[original] = true;
            // The key travelled with its record.
            EXPECT_EQ(model.PolygonDepth[i].ToDouble(),
                      Real48(static_cast<long double>(keys[original])).ToDouble());
            if (i > 0) {
                EXPECT_LE(model.PolygonDepth[i - 1].ToDouble(), model.PolygonDepth[i].ToDouble());
            }
        }
    }
    // The last number gives room for the 4200 polygons of the longest inputs.
    Model model{4, 4, 4200};
};

TEST_F(DepthSort, OrdersEqualReversedAndRandomKeys) {
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> any(-1000, 1000);
    // No polygon, a single one, and a full model with equal keys, where no comparison ever tells
    // two records apart.
    std::vector<std::vector<double>> inputs = {{}, {5}, std::vector<double>(4200, -3.5)};
    std::vector<double> reversed, random4200, fewDistinct;
    for (int i = 0; i < 4200; ++i) {
        reversed.push_back(4200 - i);
        random4200.push_back(any(random));
        // Only three different keys, so each part of the sort holds long runs of equal ones.
        fewDistinct.push_back(i % 3);
    }
    inputs.push_back(reversed);
    inputs.push_back(random4200);
    inputs.push_back(fewDistinct);
    for (const auto& keys : inputs) {
        SCOPED_TRACE(keys.size());
        Fill(keys);
        SortPolygonsByDepth(model);
        ExpectSortedPermutationOf(keys);
    }
}

TEST_F(DepthSort, FollowsTheQuicksortsExchanges) {
    // Pivot 3 (the middle of 5 1 3 2 4): 5<->2 then 3 with itself, then the two halves.
    Fill({5, 1, 3, 2, 4});
    SortPolygonsByDepth(model);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) order.push_back(model.Polygons[i].Vertices[0]);
    // The first pass leaves 2 1 3 5 4, and each outer pair then changes places. The sorted keys 1
    // 2 3 4 5 stood at places 1, 3, 2, 4 and 0.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4, 0}));

    // Equal keys show the exchanges themselves: the ends change places, the middle stays.
    Fill({1, 1, 1});
    SortPolygonsByDepth(model);
    order.clear();
    for (int i = 0; i < 3; ++i) order.push_back(model.Polygons[i].Vertices[0]);
    // The scans stop at keys equal to the pivot and exchange them, so the sort is not stable.
    // Another algorithm could order the keys correctly and still draw polygons of equal depth in a
    // different order.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST_F(DepthSort, ByAttributeOrdersTheRecordsOnly) {
    Fill({0, 0, 0, 0});
    const uint8_t attributes[] = {9, 3, 7, 3};
    // Replaces the attributes Fill gave. The value 3 occurs twice, so neighbours may be equal
    // after the sort.
    for (int i = 0; i < 4; ++i) model.Polygons[i].Attribute = attributes[i];
    SortPolygonsByAttribute(model);
    for (int i = 1; i < 4; ++i) EXPECT_LE(model.Polygons[i - 1].Attribute, model.Polygons[i].Attribute);
}

}  // namespace
