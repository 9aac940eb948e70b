// The command executor's editing codes: each menu and gesture code reaches its operation with its
// arguments, the box selection takes its mode from the keys held, and the views' commands reach
// the executor once it is installed.
#include <functional>

#include "host/Headless.h"
#include "tests/app/CommandExecutorFixture.h"

namespace executor_tests {
namespace {

// Drives the executor by command code and reads the outcome from the model: counts, flags,
// positions and selection. Geometry is built with commands too, so the vertex numbers checked
// follow the order of creation; a cube gives vertices 0 to 7, 12 joins and 6 polygons. What a
// command reads besides its own record, such as AppState, CurrentAttribute and the keys held, has
// to be set before it runs.
class ExecutorEditing : public ExecutorTest {
  protected:
    void SetUp() override {
        ExecutorTest::SetUp();
        front = &MakeViews();
    }
    // A cube from (0, 0, -5) to (20, 10, 5), every vertex selected.
    void AddSelectedCube() {
        ExecuteCommand(Record(6142, {P(0, 0, -5), P(20, 10, 5)}), *front);
        ExecuteCommand(7200, 0, *front);
    }
    EditView* front = nullptr;
};

// Builds a new cube for each row, so a row's counts show the effect of its one command and don't
// depend on the rows before it.
TEST_F(ExecutorEditing, EachCodeRunsItsOperation) {
    struct Case {
        const char* name;
        uint16_t code;
        Counts expected;  // -1: not looked at
        std::function<void()> check;
    };
    // Stays valid through the loop because the rows empty the model with ClearModel and don't
    // replace the object.
    const Model& m = *model;
    // The inner lambda copies flags, since it is called long after this one has returned.
    auto polygonFlags = [&m](uint16_t flags) {
        return [&m, flags] { EXPECT_EQ(m.Polygons[0].Flags & pfSurfaceMask, flags); };
    };
    auto nothing = [] {};
    const uint16_t kCubeFlags = pfClosed;
    // Counts are vertices, joins, polygons. Triangulating cuts each of the 6 quads in two: 12 + 6
    // diagonals = 18 joins and 12 polygons. Quad division gives 6 * 4 = 24 polygons and 30 new
    // vertices, 5 for each face, so 8 + 30 = 38.
    const Case cases[] = {
        {"delete", 7157, {0, 0, 0}, nothing},
        {"delete joins", 7165, {8, 0, 6}, nothing},
        {"delete polygons", 7310, {8, 12, 0}, nothing},
        {"merge", 7156, {1, -1, 0}, nothing},
        {"triangulate", 7162, {8, 18, 12}, nothing},
        {"quad divide", 7161, {38, -1, 24}, nothing},
        {"clear", 7155, {8, 12, 6}, [&m] { EXPECT_EQ(m.SelectedCount, 0); }},
        {"mirror x", 7158, {8, 12, 6}, [&m] { EXPECT_NEAR(D(m.Vertices[0].Position.x), 20, 1e-9); }},
        {"mirror y", 7159, {8, 12, 6}, [&m] { EXPECT_NEAR(D(m.Vertices[0].Position.y), 0, 1e-9); }},
        {"mirror z", 7160, {8, 12, 6}, [&m] { EXPECT_NEAR(D(m.Vertices[0].Position.z), 5, 1e-9); }},
        {"double sided", 7300, {8, 12, 6}, polygonFlags(kCubeFlags | pfDoubleSided)},
        {"single sided", 7301, {8, 12, 6}, polygonFlags(kCubeFlags)},
        {"smooth", 7302, {8, 12, 6}, polygonFlags(kCubeFlags | pfSmooth)},
        {"flat", 7303, {8, 12, 6}, polygonFlags(kCubeFlags)},
        {"solid", 7304, {8, 12, 6}, polygonFlags(kCubeFlags)},
        {"outline", 7305, {8, 12, 6}, polygonFlags(kCubeFlags | pfOutline)},
        {"attribute", 7307, {8, 12, 6}, [&m] { EXPECT_EQ(m.Polygons[5].Attribute, 9); }},
        {"assign flags", 7308, {8, 12, 6}, polygonFlags(pfSmooth | pfAbsColour)},
        {"attribute and flags",
         7309,
         {8, 12, 6},
         [&m] {
             EXPECT_EQ(m.Polygons[5].Attribute, 9);
             // The cube was made with pfClosed, so equality here shows that the flags are replaced
             // and not added to the old ones.
             EXPECT_EQ(m.Polygons[5].Flags & pfSurfaceMask, pfSmooth | pfAbsColour);
         }},
        {"rotate around x", 7253, {8 + 24, -1, 6 + 24}, nothing},
        {"rotate around y", 7254, {8 + 24, -1, 6 + 24}, nothing},
        {"rotate around z", 7255, {8 + 24, -1, 6 + 24}, nothing},
        {"polygon through the selection", 7252, {8, -1, 6 + 3}, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->ClearModel();
        model->ClearSelection();
        AppState.CurrentFlags = pfClosed;
        AppState.RotatedFormSegments = 3;
        AddSelectedCube();
        // Changed only after the cube exists: its polygons carry pfClosed, and the commands that
        // assign the current flags have a different value to bring in.
        AppState.CurrentFlags = pfSmooth | pfAbsColour;
        CurrentAttribute = 9;
        ExecuteCommand(c.code, 0, *front);
        if (c.expected.vertices >= 0) {
            EXPECT_EQ(model->VertexCount, c.expected.vertices);
        }
        if (c.expected.joins >= 0) {
            EXPECT_EQ(model->JoinCount, c.expected.joins);
        }
        if (c.expected.polygons >= 0) {
            EXPECT_EQ(model->PolygonCount, c.expected.polygons);
        }
        c.check();
        EXPECT_TRUE(Notices().empty());
    }
}

TEST_F(ExecutorEditing, FlipNormalsReversesTheSelectedFaces) {
    AddSelectedCube();
    // A copy, because the command reverses the polygon in place.
    const ModelPolygon before = model->Polygons[0];
    ExecuteCommand(7306, 0, *front);
    // Corners 0, 1, 2, 3 become 3, 2, 1, 0. The reversed winding is what turns a face round for
    // the renderer's FacesViewer test.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(model->Polygons[0].Vertices[k], before.Vertices[3 - k]) << k;
}

TEST_F(ExecutorEditing, GestureCommandsMoveTheSelectionAndOneVertex) {
    AddSelectedCube();
    ViewCommand move;
    move.code = 7153;
    SetTranslation(move.transform, Real(0), Real(0), Real(10));
    ExecuteCommand(move, *front);
    // Vertex 0 was at z -5; every vertex now lies at 5 or 15.
    EXPECT_NEAR(D(model->Vertices[0].Position.z), 5, 1e-9);
    for (int v = 0; v < 8; ++v) EXPECT_GE(D(model->Vertices[v].Position.z), 5 - 1e-9) << v;

    // The trailing 5 is the number of the vertex to move; the point is its new position, not an
    // offset.
    ExecuteCommand(Record(7154, {P(1, 2, 3)}, 5), *front);
    EXPECT_NEAR(D(model->Vertices[5].Position.x), 1, 1e-9);
    EXPECT_NEAR(D(model->Vertices[5].Position.y), 2, 1e-9);
    EXPECT_NEAR(D(model->Vertices[5].Position.z), 3, 1e-9);
    // The selection box follows the moved vertex.
    EXPECT_NEAR(D(model->SelectionMin.x), 0, 1e-9);
    // Vertex 5 is now the lowest at z 3, the others being at 5 or 15, while x stays 0 because
    // other vertices still lie there.
    EXPECT_NEAR(D(model->SelectionMin.z), 3, 1e-9);
}

// Vertices 1 and 2 are selected before each box and the box holds 0 and 1, so replacing, adding
// and intersecting give three different results: {0, 1}, {0, 1, 2} and {1}.
TEST_F(ExecutorEditing, BoxSelectionModeFollowsTheKeysHeld) {
    struct Case {
        const char* name;
        uint8_t shift;
        bool reversedCorners;
        std::vector<uint16_t> selected;
    } cases[] = {
        {"no key replaces", 0, false, {0, 1}},
        {"corners in any order", 0, true, {0, 1}},
        {"Alt adds", host::ksAlt, false, {0, 1, 2}},
        {"Ctrl intersects", host::ksCtrl, false, {1}},
        {"Ctrl wins over Alt", host::ksCtrl | host::ksAlt, false, {1}},
    };
    for (int x : {0, 10, 20}) ExecuteCommand(Record(6143, {P(x, 0, 0)}), *front);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->ClearSelection();
        model->SelectVertex(1);
        model->SelectVertex(2);
        host::headless::SetShift(c.shift);
        // Pixel offsets from the Front view's origin at ViewScale 1: x -5 to 15 holds vertices 0, 1.
        const Vector3 a = P(-5, -5, 0), b = P(15, 5, 0);
        ExecuteCommand(Record(7201, {c.reversedCorners ? b : a, c.reversedCorners ? a : b}), *front);
        // Only the first SelectedCount entries count as selected. The comparison includes their
        // order, so after Alt vertex 0 has to come first although 1 and 2 were selected before it.
        std::vector<uint16_t> selected(model->Selection.get(), model->Selection.get() + model->SelectedCount);
        EXPECT_EQ(selected, c.selected);
    }
    // The shift state belongs to the host and not to this fixture, so a key left down would reach
    // later tests.
    host::headless::SetShift(0);
}

TEST_F(ExecutorEditing, ConnectedBoxSelectionFloodsTheSurface) {
    ExecuteCommand(Record(6141, {P(0, 0, 0), P(20, 10, 0)}), *front);
    ExecuteCommand(Record(6143, {P(100, 0, 0)}), *front);
    AppState.SelectKind = 164;
    // A box round one corner of the square selects the whole square, not the lone dot.
    ExecuteCommand(Record(7201, {P(-2, -2, 0), P(2, 2, 0)}), *front);
    // The square's corners are vertices 0 to 3 and the dot is vertex 4. The box touches only the
    // corner at the origin, so the other three can come only from following the connections.
    EXPECT_EQ(model->SelectedCount, 4);
    EXPECT_FALSE(model->Vertices[4].Flags & vfSelected);
}

// Goes through IssueCommand, the path the views take, where the other tests call ExecuteCommand
// directly.
TEST_F(ExecutorEditing, InstalledExecutorCarriesOutTheViewsCommands) {
    InstallCommandExecutor();
    EXPECT_NE(InstalledCommandSink(), nullptr);
    IssueCommand(Record(6143, {P(1, 2, 3)}), *front);
    EXPECT_EQ(model->VertexCount, 1);
    EXPECT_TRUE(sink.commands.empty()) << "the recording sink was replaced";
}

TEST_F(ExecutorEditing, UnknownCodesChangeNothing) {
    AddSelectedCube();
    // Drops what building the cube recorded, so that the list shows only redraws caused by the
    // unknown codes.
    draws.clear();
    // 6140, 7166 and 7256 lie directly beside the handled codes 6141, 7165 and 7255, which catches
    // a range check that is off by one.
    for (uint16_t code : {uint16_t(0), uint16_t(6140), uint16_t(7166), uint16_t(7256), uint16_t(9999)}) {
        ExecuteCommand(code, 0, *front);
        EXPECT_EQ(CountsOf(), (Counts{8, 12, 6})) << code;
        EXPECT_EQ(model->SelectedCount, 8) << code;
    }
    EXPECT_TRUE(draws.empty());
    EXPECT_TRUE(Notices().empty());
}

}  // namespace
}  // namespace executor_tests
