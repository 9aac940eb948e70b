/*
 * Checks selection by a rectangle in a flat view and selection that spreads over polygons sharing
 * vertices. A selection lives in two places, the ordered list and the flags on vertices and
 * polygons, and undo can empty the list while the flags remain. Several tests therefore check both
 * or start from such leftover flags. The spreading is also compared with a plain recursive version
 * on random objects, where the order of the list has to agree as well as its content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "EditingFixture.h"
#include "model/Editing.h"
#include "model/Primitives.h"

namespace {

// Flat views project with ViewScale; one pixel per unit keeps the rectangles readable.
class Selecting : public EditingTest {
  protected:
    // The base version must run first, since it creates the model that the points go into.
    void SetUp() override {
        EditingTest::SetUp();
        ViewScale = 1;
        // Five points on the front plane (x, y): 0 (0,0), 1 (10,0), 2 (10,10), 3 (0,10), 4 (50,50).
        AddVertex(0, 0, 0);
        // The only point with a z other than 0, so a view showing z can pick it out alone.
        AddVertex(10, 0, 5);
        AddVertex(10, 10, 0);
        AddVertex(0, 10, 0);
        AddVertex(50, 50, 0);
        model->AddQuad(0, 1, 2, 3, pfKeepOrder);
    }
};

}  // namespace

TEST_F(Selecting, RectSelectModes) {
    struct Case {
        const char* name;
        std::vector<uint16_t> before;
        int plane, mode;
        int16_t x1, y1, x2, y2;
        std::vector<uint16_t> after;
    };
    // In the empty rectangle no coordinate is both at least 5 and at most 4. In the add row the
    // rectangle catches 0 and 3, which join 4 and 1. In the intersect row it catches 0 and 1, and
    // of these only 1 was selected before. The results are ascending whatever order the points
    // were picked in.
    const Case cases[] = {
        {"replace, list rebuilt ascending", {4, 2}, kPlaneXY, rsReplace, -1, -1, 10, 10, {0, 1, 2, 3}},
        {"replace with an empty rectangle clears", {1, 2}, kPlaneXY, rsReplace, 5, 5, 4, 4, {}},
        {"corners are inclusive", {}, kPlaneXY, rsReplace, 10, 10, 50, 50, {2, 4}},
        {"add", {4, 1}, kPlaneXY, rsAdd, 0, 0, 0, 10, {0, 1, 3, 4}},
        {"intersect", {4, 2, 1}, kPlaneXY, rsIntersect, 0, 0, 10, 5, {1}},
        {"intersect with nothing selected", {}, kPlaneXY, rsIntersect, -100, -100, 100, 100, {}},
        {"plane 0 shows (z, y)", {}, kPlaneZY, rsReplace, 5, 0, 5, 0, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->ClearSelection();
        Select({});
        for (uint16_t v : c.before) model->SelectVertex(v);
        RectSelect(*model, c.plane, c.x1, c.y1, c.x2, c.y2, c.mode);
        EXPECT_EQ(SelectionList(), c.after);
        // Looks at every vertex, so a flag left on an unlisted point is caught too.
        for (uint16_t v = 0; v < model->VertexCount; ++v) {
            const bool listed = std::find(c.after.begin(), c.after.end(), v) != c.after.end();
            EXPECT_EQ((model->Vertices[v].Flags & vfSelected) != 0, listed) << "vertex " << v;
        }
    }
}

TEST_F(Selecting, RectSelectUpdatesPolygonsAndBox) {
    // With y up to 5 the rectangle catches just vertices 0 and 1, half of the quad. Vertex 1
    // supplies the largest z, 5.
    RectSelect(*model, kPlaneXY, 0, 0, 10, 5, rsReplace);
    EXPECT_EQ(model->Polygons[0].Flags & (pfAllSelected | pfPartSelected), pfPartSelected);
    EXPECT_EQ(model->SelectionMax.x, 10);
    EXPECT_EQ(model->SelectionMax.z, 5);
    RectSelect(*model, kPlaneXY, 0, 0, 10, 10, rsAdd);
    EXPECT_EQ(model->Polygons[0].Flags & (pfAllSelected | pfPartSelected), pfAllSelected);
    EXPECT_EQ(model->SelectionMax.y, 10);
}

TEST_F(Selecting, StaleFlagsAfterUndoDoNotComeBack) {
    RectSelect(*model, kPlaneXY, 0, 0, 10, 10, rsReplace);
    model->TakeSnapshot();
    model->UndoAdditions();  // empties the list, leaves the flags
    ASSERT_EQ(model->SelectedCount, 0);
    // Vertices 0 to 3 still carry their flags. Only 0 lies in the rectangle, so it must be listed
    // despite its flag being set already, and 1 to 3 must not return.
    RectSelect(*model, kPlaneXY, -1, -1, 1, 1, rsAdd);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{0}));
    model->UndoAdditions();
    // The list is empty again, so there is nothing to intersect with, even though the rectangle
    // covers flagged points.
    RectSelect(*model, kPlaneXY, -100, -100, 100, 100, rsIntersect);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{}));
}

TEST_F(Selecting, RectSelectOnEmptyModelDoesNothing) {
    Model empty(10, 10, 10);
    RectSelect(empty, kPlaneXY, 0, 0, 10, 10, rsReplace);
    SelectConnected(empty, kPlaneXY, 0, 0, 10, 10);
    EXPECT_EQ(empty.SelectedCount, 0);
}

namespace {

// Flood written as nested calls scanning every polygon, the plain form of the rule, for
// comparison on small models.
void ReferenceFlood(Model& model, uint16_t p) {
    std::vector<uint16_t> list;
    const ModelPolygon& from = model.Polygons[p];
    for (uint16_t q = 0; q < model.PolygonCount; ++q) {
        const ModelPolygon& other = model.Polygons[q];
        // Skipping selected polygons is what ends the recursion. The starting polygon shares
        // vertices with itself, so it is collected too if it is not selected yet.
        if (other.Flags & pfAllSelected) continue;
        bool shares = false;
        for (int a = 0; a < from.VertexCount; ++a)
            for (int b = 0; b < other.VertexCount; ++b)
                shares = shares || from.Vertices[a] == other.Vertices[b];
        if (shares) list.push_back(q);
    }
    // All neighbours are selected before any of them is followed. Merging the two loops would
    // change the order in which vertices enter the list, and that order is what the comparison
    // checks.
    for (uint16_t q : list) model.SelectPolygon(q);
    for (uint16_t q : list) ReferenceFlood(model, q);
}

void ReferenceSelectConnected(Model& model, int plane, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    model.ClearSelection();
    for (uint16_t v = 0; v < model.VertexCount; ++v) {
        // A vertex reached by an earlier flood needs no flood of its own.
        if (model.Vertices[v].Flags & vfSelected) continue;
        const ViewPoint at = model.ProjectToView(plane, v);
        if (at.h < x1 || at.h > x2 || at.v < y1 || at.v > y2) continue;
        for (uint16_t p = 0; p < model.PolygonCount; ++p) {
            const ModelPolygon& polygon = model.Polygons[p];
            if (std::find(polygon.Vertices, polygon.Vertices + polygon.VertexCount, v) !=
                polygon.Vertices + polygon.VertexCount) {
                ReferenceFlood(model, p);
                // One polygon is enough, since the flood reaches the others that share this
                // vertex. A vertex of no polygon starts nothing and stays unselected.
                break;
            }
        }
    }
    model.ComputeSelectionBox();
}

// A random object: points on a line, polygons of 2 to 4 distinct random points.
void RandomObject(Model& model, std::mt19937& random, int vertices, int polygons) {
    for (int v = 0; v < vertices; ++v) {
        Vector3 p;
        // Vertex v lies at x = v, so with one pixel per unit a range of x is also a range of
        // vertex indices.
        SetVector(v, 0, 0, p);
        model.AddVertex(p);
    }
    std::uniform_int_distribution<int> vertex(0, vertices - 1), size(2, 4);
    for (int p = 0; p < polygons; ++p) {
        uint16_t v[4];
        const int n = size(random);
        for (int k = 0; k < n; ++k) v[k] = static_cast<uint16_t>(vertex(random));
        if (n == 2) model.AddLine(v[0], v[1], 0);
        if (n == 3) model.AddTriangle(v[0], v[1], v[2], pfKeepOrder);
        if (n == 4) model.AddQuad(v[0], v[1], v[2], v[3], pfKeepOrder);
    }
}

}  // namespace

TEST(SelectConnected, ReachesPolygonsInTheOrderOfNestedFloods) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(4711);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ResetModelState();
        ViewScale = 1;
        Model fast(80, 10, 80), reference(80, 10, 80);
        // Copied before the first object is built, so both models are made from the same random
        // numbers and come out identical.
        std::mt19937 copy = random;
        RandomObject(fast, random, 60, 40);
        RandomObject(reference, copy, 60, 40);
        // x1 is 0 to 59 and the rectangle reaches 0 to 9 further, so it covers at least one point.
        const int16_t x1 = static_cast<int16_t>(random() % 60), x2 = static_cast<int16_t>(x1 + random() % 10);
        SelectConnected(fast, kPlaneXY, x1, -1, x2, 1);
        ReferenceSelectConnected(reference, kPlaneXY, x1, -1, x2, 1);
        // Must hold before the lists are compared, because the comparison reads fast.SelectedCount
        // entries from both.
        ASSERT_EQ(fast.SelectedCount, reference.SelectedCount);
        EXPECT_TRUE(std::equal(fast.Selection.get(), fast.Selection.get() + fast.SelectedCount,
                               reference.Selection.get()));
        for (uint16_t p = 0; p < fast.PolygonCount; ++p)
            EXPECT_EQ(fast.Polygons[p].Flags, reference.Polygons[p].Flags) << "polygon " << p;
    }
    // This test does not use the fixture, so it resets the module state itself.
    ResetModelState();
}

TEST_F(Selecting, SelectConnectedTakesOnlyTheTouchedSurface) {
    // A second surface (two triangles sharing vertex 7) apart from the quad, and a lone point 4.
    AddVertex(100, 0, 0);
    AddVertex(110, 0, 0);
    AddVertex(105, 10, 0);
    AddVertex(120, 10, 0);
    model->AddTriangle(5, 6, 7, pfKeepOrder);
    model->AddTriangle(7, 8, 6, pfKeepOrder);
    // Only vertex 5 at x = 100 lies inside. Vertices 6, 7 and 8 are reached through the two
    // triangles.
    SelectConnected(*model, kPlaneXY, 99, -1, 101, 1);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{5, 6, 7, 8}));
    EXPECT_EQ(model->Polygons[0].Flags & pfAllSelected, 0);
    EXPECT_EQ(model->Polygons[1].Flags & pfAllSelected, pfAllSelected);
    EXPECT_EQ(model->Polygons[2].Flags & pfAllSelected, pfAllSelected);
    // The earlier selection is dropped even though this rectangle starts no flood.
    SelectConnected(*model, kPlaneXY, 49, 49, 51, 51);  // a point of no polygon
    EXPECT_EQ(model->SelectedCount, 0);
}

TEST(SelectConnected, LongStripDoesNotDeepenTheStack) {
    ResetModelState();
    ViewScale = 1;
    // 2100 quads in a row: a flood that nests once per polygon.
    Model model(4900, 10, 4200);
    // 2101 by 2 points make 4202 vertices, within the capacity of 4900, and 2100 quads.
    MakeGrid(model, 0, 0, 2100, 1, 0, 2101, 2, false, false, 0);
    ASSERT_EQ(model.PolygonCount, 2100);
    SelectConnected(model, kPlaneXY, -1, -1, 1, 1);
    EXPECT_EQ(model.SelectedCount, model.VertexCount);
    // ASSERT stops at the first unselected quad instead of reporting up to 2100 of them.
    for (uint16_t p = 0; p < model.PolygonCount; ++p) ASSERT_TRUE(model.Polygons[p].Flags & pfAllSelected);
    ResetModelState();
}

TEST_F(Selecting, SelectConnectedIgnoresStalePolygonFlags) {
    RectSelect(*model, kPlaneXY, 0, 0, 10, 10, rsReplace);
    model->TakeSnapshot();
    model->UndoAdditions();  // list empty, pfAllSelected left on the quad
    // A flood passes over polygons flagged as selected, so if the old flag were still believed the
    // quad would be skipped and the list would stay empty.
    SelectConnected(*model, kPlaneXY, -1, -1, 1, 1);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{0, 1, 2, 3}));
}

TEST_F(Selecting, FloodFromOnePolygon) {
    AddVertex(20, 0, 0);
    model->AddTriangle(1, 5, 2, pfKeepOrder);
    // The triangle shares vertices 1 and 2 with the quad. Polygon 0 is selected first and lists 0,
    // 1, 2, 3, then the triangle adds 5, which gives the order expected below.
    Flood(*model, 1);
    EXPECT_EQ(SelectionList(), (std::vector<uint16_t>{0, 1, 2, 3, 5}));
}
