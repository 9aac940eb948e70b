/*
 * Builds grids, heightmaps, stroke text and polylines into a Model and checks the vertices, joins
 * and polygons that result. Grids and Text are two names for one fixture, which supplies the model
 * and the helpers that read it back. Pictures and small fonts are made in memory, while the last
 * test loads a font file from the source tree. Tests that build several shapes replace the model
 * between them, because the builders add to whatever is already there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditingFixture.h"
#include "gfx/StrokeFont.h"
#include "model/Primitives.h"
#include "records/ImageBuffer.h"

using Grids = EditingTest;
using Text = EditingTest;

namespace {

std::vector<uint8_t> QuadAttributes(const Model& model) {
    std::vector<uint8_t> a;
    for (uint16_t p = 0; p < model.PolygonCount; ++p) a.push_back(model.Polygons[p].Attribute);
    return a;
}

std::unique_ptr<ImageBuffer> Picture(int w, int h) {
    std::unique_ptr<ImageBuffer> image = CreateImage(w, h, 8, ikBytePerPixel);
    // Neighbouring pixels differ by 10 and are odd, so halving one leaves a fraction. The cast
    // would wrap from pixel 26 on (261 becomes 5); the pictures used here have at most 16 pixels.
    for (size_t i = 0; i < image->plane[0].size(); ++i) image->plane[0][i] = static_cast<uint8_t>(10 * i + 1);
    return image;
}

}  // namespace

TEST_F(Grids, CheckeredGridAlternatesInBothDirections) {
    struct Case {
        uint16_t columns, rows;
        std::vector<uint8_t> attributes;
        uint8_t attributeAfter;
    };
    // Columns and rows count vertices, so 4 by 3 means 3 by 2 cells. The first cell takes the
    // second attribute, and each row begins with the other attribute than the row before: 9, 5, 9,
    // then 5, 9, 5.
    const Case cases[] = {
        {4, 3, {9, 5, 9, 5, 9, 5}, 5},
        {3, 3, {9, 5, 5, 9}, 5},
        {3, 2, {9, 5}, 9},
        {2, 2, {9}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << " by " << c.rows);
        model = std::make_unique<Model>(100, 100, 100);
        // A checkered grid can leave CurrentAttribute changed, as the cases that end at 9 show, so
        // both attributes are set again for every case.
        CurrentAttribute = 5;
        SecondAttribute = 9;
        MakeGrid(*model, 0, 0, 30, 20, 0, c.columns, c.rows, false, true, pfDoubleSided);
        EXPECT_EQ(QuadAttributes(*model), c.attributes);
        EXPECT_EQ(CurrentAttribute, c.attributeAfter);
        EXPECT_EQ(model->VertexCount, c.columns * c.rows);
        // Joins along the rows plus joins between them: 3 * 3 + 4 * 2 = 17 for the 4 by 3 grid.
        EXPECT_EQ(model->JoinCount, (c.columns - 1) * c.rows + c.columns * (c.rows - 1));
    }
}

TEST_F(Grids, PlainGridKeepsAttribute) {
    CurrentAttribute = 5;
    SecondAttribute = 9;
    MakeGrid(*model, 0, 0, 30, 20, 0, 4, 3, false, false, 0);
    EXPECT_EQ(QuadAttributes(*model), std::vector<uint8_t>(6, 5));
    EXPECT_EQ(CurrentAttribute, 5);
    EXPECT_EQ(PolygonVertices(0), (std::vector<uint16_t>{4, 5, 1, 0}));  // (e, e+1, e+c+1, e+c) reversed
}

TEST_F(Grids, FlatAndWavePositions) {
    MakeGrid(*model, 0, 0, 30, 20, 5, 4, 3, false, false, 0);
    // Row 1, column 2 is vertex 6. The spans are divided by the number of cells, so x = 30 * 2 / 3
    // = 20 and y = 20 * 1 / 2 = 10.
    const uint16_t v = 1 * 4 + 2;
    EXPECT_EQ(X(v), 20);
    EXPECT_EQ(Y(v), 10);
    EXPECT_EQ(Z(v), 5);
    model = std::make_unique<Model>(100, 100, 100);
    MakeGrid(*model, 0, 0, 30, 20, 5, 4, 3, true, false, 0);
    EXPECT_NEAR(Z(v), 5 + 8 * std::cos(10.0L * 1 / 2) * std::sin(10.0L * 2 / 3), 1e-9L);
    // In column 0 the sine factor is 0, so the wave leaves the base height of 5 as it is.
    EXPECT_NEAR(Z(0), 5, 1e-12L);
}

TEST_F(Grids, GridNeedsTwoByTwo) {
    MakeGrid(*model, 0, 0, 30, 20, 5, 1, 3, false, false, 0);
    MakeGrid(*model, 0, 0, 30, 20, 5, 3, 1, true, false, 0);
    EXPECT_EQ(model->VertexCount, 0);
    EXPECT_EQ(ModelError, 0);
}

TEST_F(Grids, HeightmapFourByTwo) {
    const std::unique_ptr<ImageBuffer> picture = Picture(4, 2);
    // Pixel 7 is row 1, column 3, the far corner of the grid. Its value of 201 gives a height of 3
    // + 100.5, which a whole-number division would lose.
    picture->plane[0][7] = 201;
    MakeHeightmapGrid(*model, 0, 0, 30, 10, 3, picture.get(), false, pfDoubleSided);
    EXPECT_EQ(model->VertexCount, 8);
    EXPECT_EQ(CountPolygons(4), 3);
    EXPECT_EQ(model->JoinCount, 3 * 2 + 4);
    EXPECT_EQ(X(7), 30);
    EXPECT_EQ(Y(7), 10);
    EXPECT_EQ(Z(7), 3 + 100.5L);  // half of the pixel, not rounded
    EXPECT_EQ(Z(2), 3 + 21 / 2.0L);
}

TEST_F(Grids, HeightmapOnePixelWideOrHigh) {
    struct Case {
        int w, h;
    };
    // One pixel in a direction leaves no step to divide the span by. The vertices then stay at the
    // starting coordinate, 5 or 6, and must not become infinite or undefined; three pixels still
    // reach the far end. No cells arise, only a chain of joins.
    for (const Case c : {Case{1, 3}, Case{3, 1}, Case{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.w << " by " << c.h);
        model = std::make_unique<Model>(100, 100, 100);
        const std::unique_ptr<ImageBuffer> picture = Picture(c.w, c.h);
        MakeHeightmapGrid(*model, 5, 6, 30, 20, 0, picture.get(), true, 0);
        EXPECT_EQ(ModelError, 0);
        EXPECT_EQ(model->VertexCount, c.w * c.h);
        EXPECT_EQ(model->PolygonCount, 0);
        EXPECT_EQ(model->JoinCount, c.w * c.h - 1);
        for (uint16_t v = 0; v < model->VertexCount; ++v) {
            EXPECT_TRUE(std::isfinite(static_cast<double>(X(v))) && std::isfinite(static_cast<double>(Y(v))));
            if (c.w == 1) {
                EXPECT_EQ(X(v), 5);
            }
            if (c.h == 1) {
                EXPECT_EQ(Y(v), 6);
            }
        }
        if (c.h == 3) {
            EXPECT_EQ(Y(2), 20);
        }
        if (c.w == 3) {
            EXPECT_EQ(X(2), 30);
        }
    }
}

TEST_F(Grids, HeightmapWithoutUsablePictureAddsNothing) {
    MakeHeightmapGrid(*model, 0, 0, 30, 10, 0, nullptr, false, 0);
    const std::unique_ptr<ImageBuffer> planar = CreateImage(4, 4, 4, ikPlanar);
    MakeHeightmapGrid(*model, 0, 0, 30, 10, 0, planar.get(), false, 0);
    std::unique_ptr<ImageBuffer> cut = Picture(4, 4);
    // A 4 by 4 picture needs 16 bytes, so with 10 the size fields promise more than the plane
    // holds. Like the missing, planar and zero-width pictures, it is turned down before any vertex
    // is added and without an error.
    cut->plane[0].resize(10);
    MakeHeightmapGrid(*model, 0, 0, 30, 10, 0, cut.get(), false, 0);
    const std::unique_ptr<ImageBuffer> empty = Picture(0, 5);
    MakeHeightmapGrid(*model, 0, 0, 30, 10, 0, empty.get(), false, 0);
    EXPECT_EQ(model->VertexCount, 0);
    EXPECT_EQ(ModelError, 0);
}

namespace {

// A glyph from (operation, x, y) records; the font's Y is already top minus the file's y.
void SetGlyph(StrokeFont& font, uint8_t code, std::vector<Stroke> strokes, uint8_t width) {
    font.Glyph[code].Strokes = std::move(strokes);
    // The count is read from the glyph because the parameter has already been moved from.
    font.Glyph[code].StrokeCount = static_cast<uint16_t>(font.Glyph[code].Strokes.size());
    font.Width[code] = width;
}

StrokeFont TestFont() {
    StrokeFont font;
    font.First = 32;
    // Codes 32 to 126 are covered.
    font.Count = 95;
    // An "A": two legs, a bar, then the move the builder drops and the end record.
    SetGlyph(font, 'A',
             {{soMove, 0, 20},
              {soDraw, 5, 0},
              {soDraw, 10, 20},
              {soMove, 2, 10},
              {soDraw, 8, 10},
              {soMove, 8, 10},
              {soEnd, 0, 0}},
             12);
    // A space has a single record, fewer than the two the builder leaves out. It must give no
    // vertices and still move the pen on by 7.
    SetGlyph(font, ' ', {{soEnd, 0, 0}}, 7);
    SetGlyph(font, '-', {{soDraw, 1, 5}, {soDraw, 6, 5}, {soMove, 6, 5}, {soEnd, 0, 0}}, 9);
    return font;
}

}  // namespace

TEST_F(Text, StrokesBecomeVerticesJoinsAndLines) {
    const StrokeFont font = TestFont();
    // Of the seven records in the glyph the last two are dropped, which leaves five vertices. Each
    // draw adds a join and a two-corner polygon from the vertex before it; the move to vertex 3
    // adds neither, so 2 and 3 stay unconnected.
    MakeText(*model, 100, 200, 3, "A", &font);
    ASSERT_EQ(model->VertexCount, 5);
    EXPECT_EQ(model->JoinCount, 3);
    ASSERT_EQ(model->PolygonCount, 3);
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 1}, {1, 2}, {3, 4}}));
    EXPECT_EQ(PolygonVertices(2), (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(model->Polygons[0].Flags, pfDoubleSided | pfOutline);
    EXPECT_EQ(X(1), 105);
    EXPECT_EQ(Y(1), 200);
    EXPECT_EQ(Y(0), 220);
    EXPECT_EQ(Z(4), 3);
}

TEST_F(Text, CharactersAdvanceByTheirWidths) {
    const StrokeFont font = TestFont();
    MakeText(*model, 0, 0, 0, "A A", &font);
    ASSERT_EQ(model->VertexCount, 10);
    // The second A starts at 12 + 7 = 19, after the widths of the first A and the space.
    EXPECT_EQ(X(5), 12 + 7 + 0);
    EXPECT_EQ(X(6), 12 + 7 + 5);
    EXPECT_EQ(model->JoinCount, 6);
    EXPECT_FALSE(HasJoin(4, 5)) << "a new character starts with a move";
}

TEST_F(Text, NothingWithoutTextOrFont) {
    const StrokeFont font = TestFont();
    MakeText(*model, 0, 0, 0, "", &font);
    MakeText(*model, 0, 0, 0, "A", nullptr);
    MakeText(*model, 0, 0, 0, "\x7f", &font);  // a code the font leaves empty
    EXPECT_EQ(model->VertexCount, 0);
}

TEST_F(Text, DrawWithoutAPreviousPointOnlyPlacesIt) {
    const StrokeFont font = TestFont();
    // The glyph begins with a draw and the model is empty, so the first record has no vertex to
    // connect to and only the second makes a line.
    MakeText(*model, 0, 0, 0, "-", &font);
    EXPECT_EQ(model->VertexCount, 2);
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 1}}));
    EXPECT_EQ(model->PolygonCount, 1);
}

// A glyph that starts with a draw joins the model's last vertex, whether the text or an earlier
// shape placed it.
TEST_F(Text, DrawAtTheStartJoinsTheLastVertexOfANonEmptyModel) {
    const StrokeFont font = TestFont();
    model->AddVertex(Vector3{});
    MakeText(*model, 0, 0, 0, "-", &font);
    EXPECT_EQ(model->VertexCount, 3);
    EXPECT_EQ(Joins(), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(model->PolygonCount, 2);
}

TEST_F(Text, PolylineOpenAndClosed) {
    const Vector3 points[] = {V(0, 0, 0), V(10, 0, 0), V(10, 10, 0), V(0, 10, 0), V(-5, 5, 0)};
    // A single point makes no line, so nothing is added, not even its vertex.
    MakePolyline(*model, std::span(points, 1), false);
    EXPECT_EQ(model->VertexCount, 0);
    MakePolyline(*model, std::span(points, 3), false);
    EXPECT_EQ(model->VertexCount, 3);
    EXPECT_EQ(model->JoinCount, 2);
    ASSERT_EQ(model->PolygonCount, 1);
    EXPECT_EQ(model->Polygons[0].Flags, pfDoubleSided | pfOutline);
    model = std::make_unique<Model>(100, 100, 100);
    // Five closed points give five joins, the last leading back to the start, and a face cut into
    // a quad and a triangle. The flags then carry pfClosed in place of the pfOutline of the open
    // line.
    MakePolyline(*model, points, true);
    EXPECT_EQ(model->VertexCount, 5);
    EXPECT_EQ(model->JoinCount, 5);
    EXPECT_EQ(CountPolygons(4), 1);
    EXPECT_EQ(CountPolygons(3), 1);
    EXPECT_EQ(model->Polygons[0].Flags, pfDoubleSided | pfClosed);
    EXPECT_EQ(X(4), -5);
}

// The shipped font ends every glyph with a move to where the pen is and the end record, so
// leaving out the last two records loses no line of any character.
TEST_F(Text, ShippedFontKeepsEveryStroke) {
    StrokeFont font;
    ASSERT_TRUE(LoadStrokeFont(std::string(VORLIN_SOURCE_DIR) + "/data/simp.chr", font));
    std::string text;
    size_t draws = 0, points = 0;
    for (int c = font.First; c < font.First + font.Count; ++c) {
        text += static_cast<char>(c);
        const StrokeGlyph& glyph = font.Glyph[c];
        // The test has to stop here for a shorter glyph, since the next line reads the last record
        // but one.
        ASSERT_GE(glyph.StrokeCount, 2) << "glyph " << c;
        EXPECT_EQ(glyph.Strokes[glyph.StrokeCount - 2].Operation, soMove) << "glyph " << c;
        // Draws are counted over all records, including the two the builder leaves out. A draw
        // among those would make this total larger than the number of joins.
        for (const Stroke& s : glyph.Strokes) draws += s.Operation == soDraw;
        points += glyph.StrokeCount - 2;
    }
    model = std::make_unique<Model>(4000, 4000, 4000);
    MakeText(*model, 0, 0, 0, text, &font);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model->VertexCount, points);
    EXPECT_EQ(model->JoinCount, draws);
    EXPECT_EQ(model->PolygonCount, draws);
}
