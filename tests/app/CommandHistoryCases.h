// The undo history through the command executor, run by the tests of both programs
// (tests/app/CommandHistoryTest.cpp against vorlin, tests/lite/CommandHistoryLiteTest.cpp against
// vorlin-lite): every model-changing command is taken back exactly by Undo and brought back by the
// second Undo, as the native file that Save writes shows it; the history keys walk many steps
// back and forward; a capacity error leaves no trace; the memory stays within its bound.
#pragma once

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "app/CommandCodes.h"
#include "gfx/StrokeFont.h"
#include "host/BuildConfig.h"
#include "model/ModelHistory.h"
#include "tests/app/CommandExecutorFixture.h"

namespace executor_tests {
namespace history_tests {

// A state as the user meets it again: the native file Save writes, and the selection.
struct Fingerprint {
    std::string file;
    std::vector<uint16_t> selection;
    bool operator==(const Fingerprint&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Fingerprint& f) {
    out << f.file.size() << " bytes of file (hash " << std::hash<std::string>{}(f.file) << "), selection";
    for (uint16_t v : f.selection) out << ' ' << v;
    return out;
}

class CommandHistory : public ExecutorTest {
  public:
    using ExecutorTest::model;
    using ExecutorTest::PathOf;

    void SetUp() override {
        ExecutorTest::SetUp();
        UseModel(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
        front = &MakeViews();
    }

    // A new model of the given capacities (with a history of its own) in new views and a new
    // view area.
    void Renew(uint16_t vertices, uint16_t joins, uint16_t polygons) {
        root.reset();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        area = Insert(*root, std::make_unique<CommandLog>(R(0, 0, 639, 479)));
        AppState.ViewArea = area;
        UseModel(vertices, joins, polygons);
        front = &MakeViews();
    }

    Fingerprint Take() {
        const std::string file = PathOf("state.3d");
        std::filesystem::remove(file);
        ExecuteCommand(cmSave, file, kFormatNative, *front);
        std::ifstream in(file, std::ios::binary);
        Fingerprint f;
        f.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        f.selection.assign(model->Selection.get(), model->Selection.get() + model->SelectedCount);
        return f;
    }

    void Run(uint16_t code) { ExecuteCommand(code, 0, *front); }
    void RunWith(uint16_t code, const Transform& t, uint16_t number = 0) {
        ExecuteCommand(code, t, number, *front);
    }
    void Cube(double x) { ExecuteCommand(Record(6142, {P(x, 0, -5), P(x + 20, 10, 5)}), *front); }
    void Square(double x) { ExecuteCommand(Record(6141, {P(x, 20, 0), P(x + 10, 30, 0)}), *front); }
    // A cube and a square, nothing selected (from an empty object).
    void Object() {
        if (model->VertexCount > 0) Run(cmClearObject);
        Cube(0);
        Square(40);
    }
    // The object with everything selected.
    void SelectedObject() {
        Object();
        Run(cmSelectAll);
    }
    // The object with the cube's front face selected (box selection in the Front view).
    void SelectedFace() {
        Object();
        ViewCommand box = Record(7201, {P(-1000, -1000, 0), P(1000, 1000, 0)});
        ExecuteCommand(box, *front);
        Run(cmClearSelection);
        for (uint16_t v : {0, 1, 2, 3}) model->SelectVertex(v);
        model->ComputeSelectionBox();
        model->UpdatePolygonSelection();
    }
    void SaveAs(const std::string& name, uint16_t format) {
        ExecuteCommand(cmSave, PathOf(name), format, *front);
    }

    EditView* front = nullptr;
};

// One model-changing command: how the object is prepared, the command.
struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> run;
};

inline Transform Translation(double x, double y, double z) {
    Transform t;
    SetTranslation(t, Real(x), Real(y), Real(z));
    return t;
}

inline std::vector<Case> ModelChangingCommands(CommandHistory& h) {
    auto line = [&h]() {
        ViewCommand c = Record(6144, {P(0, 0, 0), P(10, 5, 0), P(20, 0, 0)}, 3);
        ExecuteCommand(c, *h.front);
    };
    auto shape = [&h](uint16_t code, uint16_t number) {
        return [&h, code, number]() {
            ExecuteCommand(Record(code, {P(50, 50, 0), P(70, 80, 10)}, number), *h.front);
        };
    };
    auto object = [&h]() { h.Object(); };
    auto selected = [&h]() { h.SelectedObject(); };
    auto face = [&h]() { h.SelectedFace(); };
    auto corner = [&h]() {
        h.SelectedFace();
        h.Run(cmClearSelection);
        h.model->SelectVertex(0);
        h.model->ComputeSelectionBox();
        h.model->UpdatePolygonSelection();
    };
    auto code = [&h](uint16_t c) { return [&h, c]() { h.Run(c); }; };
    return {
        // the creation tools
        {"square", object, shape(6141, 0)},
        {"cube", object, shape(6142, 0)},
        {"dot", object, [&h]() { ExecuteCommand(Record(6143, {P(3, 4, 5)}), *h.front); }},
        {"line", object, line},
        {"cone", object, shape(6145, 8)},
        {"circle", object, shape(6146, 8)},
        {"cylinder", object, shape(6147, 8)},
        {"sphere", object, shape(6148, 8)},
        {"rotated form", face,
         [&h]() {
             ExecuteCommand(Record(6149, {P(0, 0, 0), P(30, 30, 0)}, 6), *h.front);
         }},
        {"grid", object, shape(6150, 0)},
        {"text", object, shape(6151, 0)},
        // the editing operations
        {"merge", selected, code(cmMerge)},
        {"delete", face, code(cmDeleteConfirmed)},
        {"delete joins", face, code(cmDeleteJoins)},
        {"delete polygons", face, code(cmDeletePolygons)},
        {"mirror x", face, code(cmFlipX)},
        {"mirror y", selected, code(cmFlipY)},
        {"mirror z", face, code(cmFlipZ)},
        {"quad divide", selected, code(cmQuadDivide)},
        {"triangulate", selected, code(cmTriangulate)},
        {"split", corner, code(cmSplit)},
        {"new", object, code(cmClearObject)},
        {"copy", face, [&h]() { h.RunWith(cmCopy, CopyOffset, 2); }},
        {"add polygon", face, code(cmAddPolygon)},
        {"rotate around", face, code(7254)},
        {"flip normals", selected, code(cmFlipNormals)},
        {"single sided", selected, code(cmSingleSided)},
        {"smooth", selected, code(cmSmooth)},
        {"outline", face, code(cmOutline)},
        {"attribute", selected,
         [&h]() {
             CurrentAttribute = 9;
             h.Run(cmApplyAttribute);
         }},
        {"attribute and flags", face,
         [&h]() {
             CurrentAttribute = 11;
             AppState.CurrentFlags = pfSmooth | pfOutline;
             h.Run(7309);
         }},
        // the drags: move, resize and rotate give a transform, the single vertex its place, the copy
        // drag its transform and the copies count
        {"move drag", face, [&h]() { h.RunWith(7153, Translation(5, -3, 2)); }},
        {"resize drag", selected,
         [&h]() {
             Transform t;
             SetScale(t, Real(2), Real(0.5), Real(1));
             h.RunWith(7153, t);
         }},
        {"rotate drag", selected,
         [&h]() {
             Transform t;
             RotationZ(t, Real(0.3));
             h.RunWith(7153, t);
         }},
        {"vertex drag", object, [&h]() { ExecuteCommand(Record(7154, {P(-7, 8, 9)}, 2), *h.front); }},
        {"copy drag", face, [&h]() { h.RunWith(7251, Translation(0, 0, 12), 3); }},
        // the files
        {"load", object,
         [&h]() { ExecuteCommand(cmLoadChosen, h.PathOf("other.3d"), kFormatNative, *h.front); }},
        {"load of another format", object,
         [&h]() { ExecuteCommand(cmLoadChosen, h.PathOf("other.obj"), kFormatObj, *h.front); }},
        {"append", face,
         [&h]() { ExecuteCommand(cmAppendChosen, h.PathOf("other.3d"), kFormatNative, *h.front); }},
        {"append in a format that replaces", face,
         [&h]() { ExecuteCommand(cmAppendChosen, h.PathOf("other.obj"), kFormatObj, *h.front); }},
        {"failing load", object,
         [&h]() { ExecuteCommand(cmLoadChosen, h.PathOf("short.3d"), kFormatNative, *h.front); }},
    };
}

// Files the load rows read: a sphere in two formats and a native file one byte long.
inline void WriteOtherFiles(CommandHistory& h) {
    h.Object();
    h.Run(cmClearObject);
    ExecuteCommand(Record(6148, {P(0, 0, 0), P(30, 30, 30)}, 6), *h.front);
    h.SaveAs("other.3d", kFormatNative);
    h.SaveAs("other.obj", kFormatObj);
    std::ofstream(h.PathOf("short.3d"), std::ios::binary) << 'x';
    h.Run(cmClearObject);
}

TEST_F(CommandHistory, UndoTakesEveryCommandBackExactlyAndTheSecondUndoBringsItBack) {
    ASSERT_TRUE(LoadStrokeFont(std::string(VORLIN_SOURCE_DIR) + "/data/simp.chr", AppState.StrokeFont));
    AppState.StrokeFontLoaded = true;
    AppState.Text3D = "Hi";
    WriteOtherFiles(*this);
    for (const Case& c : ModelChangingCommands(*this)) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const Fingerprint before = Take();
        c.run();
        const Fingerprint after = Take();
        EXPECT_NE(after, before) << "the command changed nothing";
        Run(cmUndo);
        EXPECT_EQ(Take(), before) << "Undo";
        Run(cmUndo);
        EXPECT_EQ(Take(), after) << "the second Undo";
        Run(cmUndo);
        EXPECT_EQ(Take(), before) << "a third Undo";
    }
}

TEST_F(CommandHistory, TheHistoryKeysWalkEveryCommandBackAndForward) {
    ASSERT_TRUE(LoadStrokeFont(std::string(VORLIN_SOURCE_DIR) + "/data/simp.chr", AppState.StrokeFont));
    AppState.StrokeFontLoaded = true;
    AppState.Text3D = "Hi";
    WriteOtherFiles(*this);
    // Each command with its preparation, one after another: every command of the table is
    // several steps deep by the end.
    std::vector<Fingerprint> states{Take()};
    std::vector<std::string> names{"start"};
    for (const Case& c : ModelChangingCommands(*this)) {
        c.prepare();
        states.push_back(Take());
        names.push_back(std::string("before ") + c.name);
        c.run();
        states.push_back(Take());
        names.push_back(c.name);
    }
    // Back to the start, every state on the way taken down.
    std::vector<Fingerprint> walk{Take()};
    while (model->History().StepsBack() > 0) {
        Run(cmHistoryBack);
        walk.push_back(Take());
    }
    EXPECT_GE(walk.size(), 101u) << "at least a hundred steps back";
    EXPECT_EQ(walk.back(), states[0]) << "back to the empty start";
    // The states before and after every command were passed through, in order.
    size_t at = 0;
    for (size_t i = states.size(); i-- > 0;) {
        while (at < walk.size() && !(walk[at] == states[i])) ++at;
        ASSERT_LT(at, walk.size()) << "stepping back never came to the state " << names[i];
    }
    Run(cmHistoryBack);
    EXPECT_EQ(Take(), states[0]) << "nothing further back";
    for (size_t k = walk.size() - 1; k-- > 0;) {
        Run(cmHistoryForward);
        ASSERT_EQ(Take(), walk[k]) << "forward, " << k << " steps from the end";
    }
    Run(cmHistoryForward);
    EXPECT_EQ(Take(), states.back()) << "nothing further forward";

    // Three back, then a new change: the steps ahead are gone, the ones behind stay.
    for (int k = 0; k < 3; ++k) Run(cmHistoryBack);
    EXPECT_EQ(Take(), walk[3]);
    Cube(200);
    const Fingerprint changed = Take();
    Run(cmHistoryForward);
    EXPECT_EQ(Take(), changed) << "nothing ahead after a new change";
    Run(cmHistoryBack);
    EXPECT_EQ(Take(), walk[3]);
    Run(cmHistoryBack);
    EXPECT_EQ(Take(), walk[4]);
    // Undo reverses the last move: here a step back, so it steps forward again.
    Run(cmUndo);
    EXPECT_EQ(Take(), walk[3]);
    Run(cmUndo);
    EXPECT_EQ(Take(), walk[4]);
}

TEST_F(CommandHistory, CommandsThatChangeNothingOrOnlySelectLeaveTheUndoStepAlone) {
    Cube(0);
    Run(cmSelectAll);
    Run(cmFlat);
    const Fingerprint last = Take();
    Run(cmUndo);
    const Fingerprint beforeLast = Take();
    ASSERT_NE(beforeLast, last);
    Run(cmUndo);
    ASSERT_EQ(Take(), last);
    // A flag the polygons already have, a selection and its clearing, errors and saves (the
    // JAVA writer sorts the polygons by attribute).
    Run(cmFlat);
    Run(cmClearSelection);
    Run(cmSelectAll);
    Run(cmClearSelection);
    Run(cmMerge);
    Run(cmDeleteConfirmed);
    SaveAs("saved.obj", kFormatObj);
    if (build::kHasCodeExporters) SaveAs("saved.jav", kFormatJava);
    // Turning the perspective view and zooming are no changes of the object either.
    RotationY(model->ViewMatrix, Real(0.5));
    const Transform turned = model->ViewMatrix;
    ViewScale = Real48(2.5);
    const Fingerprint left = Take();
    Run(cmUndo);
    EXPECT_EQ(Take(), beforeLast) << "Undo still takes the last change back";
    EXPECT_EQ(std::memcmp(&model->ViewMatrix, &turned, sizeof(Transform)), 0) << "the view stays turned";
    EXPECT_EQ(D(ViewScale), 2.5);
    Run(cmUndo);
    EXPECT_EQ(Take(), left) << "and gives back the object as it was left";
}

TEST_F(CommandHistory, UndoAfterASelectionAndAReorderOfThePolygonsReturnsTheStateBefore) {
    SelectedObject();
    // The renderer sorts the polygons in place between commands.
    std::reverse(model->Polygons.get(), model->Polygons.get() + model->PolygonCount);
    const Fingerprint selected = Take();
    RunWith(7153, Translation(4, 4, 4));
    const Fingerprint moved = Take();
    // Another selection after the move, then Undo: the state before the move, its selection too.
    Run(cmClearSelection);
    model->SelectVertex(3);
    const Fingerprint reselected = Take();
    Run(cmUndo);
    EXPECT_EQ(Take(), selected);
    Run(cmUndo);
    EXPECT_EQ(Take(), reselected) << "the state left by Undo, as it was";
    Run(cmHistoryBack);
    Run(cmHistoryBack);
    Run(cmHistoryForward);
    Run(cmHistoryForward);
    EXPECT_EQ(Take(), reselected);
    EXPECT_NE(moved, selected);

    // A selection while the move lies ahead: forward gives the moved state as it was left, back
    // the state with that selection.
    Run(cmHistoryBack);
    Run(cmClearSelection);
    model->SelectVertex(5);
    model->SelectVertex(1);
    std::reverse(model->Polygons.get(), model->Polygons.get() + model->PolygonCount);
    const Fingerprint selectedAgain = Take();
    Run(cmHistoryForward);
    EXPECT_EQ(Take(), reselected);
    Run(cmHistoryBack);
    EXPECT_EQ(Take(), selectedAgain);
    Run(cmHistoryBack);
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6})) << "the square was the step before";
}

TEST_F(CommandHistory, ACapacityErrorMidCommandLeavesNoTrace) {
    struct ErrorCase {
        const char* name;
        uint16_t capacities[3];
        uint16_t code;
    };
    // A cube and a square hold 12 vertices, 16 joins and 7 polygons.
    const ErrorCase cases[] = {
        {"quad divide out of vertices", {20, 200, 200}, cmQuadDivide},
        {"quad divide out of polygons", {200, 200, 12}, cmQuadDivide},
        {"triangulate out of polygons", {200, 200, 10}, cmTriangulate},
        {"split out of polygons", {200, 200, 8}, cmSplit},
        {"copy out of joins", {200, 20, 200}, cmCopy},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Renew(c.capacities[0], c.capacities[1], c.capacities[2]);
        SelectedObject();
        if (c.code == cmSplit) {
            Run(cmClearSelection);
            model->SelectVertex(0);
            model->ComputeSelectionBox();
            model->UpdatePolygonSelection();
        }
        const Fingerprint before = Take();
        const size_t steps = model->History().StepsBack();
        if (c.code == cmCopy) {
            RunWith(cmCopy, CopyOffset, 3);
        } else {
            Run(c.code);
        }
        ASSERT_EQ(Notices().size(), 1u);
        EXPECT_EQ(TextOf(Notices()[0]), "Sorry, object too large: out of memory.");
        EXPECT_EQ(Take(), before);
        for (uint16_t p = 0; p < model->PolygonCount; ++p) {
            const ModelPolygon& polygon = model->Polygons[p];
            for (int k = 0; k < polygon.VertexCount; ++k) EXPECT_LT(polygon.Vertices[k], model->VertexCount);
        }
        EXPECT_EQ(model->History().StepsBack(), steps) << "no step for a command that failed";
        // The last step is still the square.
        Run(cmUndo);
        EXPECT_EQ(CountsOf(), (Counts{8, 12, 6}));
    }
}

// A state of the object cheaper than a saved file: every record in use and the selection.
inline size_t HashOf(const Model& m) {
    std::string bytes;
    auto add = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    add(&m.VertexCount, 2);
    add(&m.JoinCount, 2);
    add(&m.PolygonCount, 2);
    add(m.Vertices.get(), m.VertexCount * sizeof(ModelVertex));
    add(m.Joins.get(), m.JoinCount * sizeof(Join));
    add(m.Polygons.get(), m.PolygonCount * sizeof(ModelPolygon));
    add(m.Selection.get(), m.SelectedCount * sizeof(uint16_t));
    return std::hash<std::string>{}(bytes);
}

// The model filled to its capacities: vertices on a line, joins and triangles between them.
inline void FillToCapacity(Model& m) {
    for (uint16_t v = 0; v < m.VertexCapacity; ++v) {
        Vector3 p;
        SetVector(Real(v % 70), Real(v / 70), Real(v % 7), p);
        m.AddVertex(p);
    }
    for (uint16_t j = 0; j < m.JoinCapacity; ++j) m.AddJoin(j, uint16_t(j + 1));
    for (uint16_t p = 0; p < m.PolygonCapacity; ++p) m.AddTriangle(p, uint16_t(p + 1), uint16_t(p + 2), 0);
}

TEST_F(CommandHistory, WholeModelChangesStayWithinTheBoundAndAtLeastAHundredStepsGoBack) {
    // 32 MB for vorlin's capacities; less for smaller ones.
    const size_t full = HistoryBudgetBytes(4900, 4200, 4200);
    EXPECT_LE(full, size_t{32} << 20);
    EXPECT_LT(HistoryBudgetBytes(2900, 3200, 3200), full);
    FillToCapacity(*model);
    ASSERT_EQ(model->PolygonCount, model->PolygonCapacity);
    Run(cmSelectAll);
    // Mirror rewrites every vertex, flipping the normals every polygon: alternately, until the
    // oldest steps have to go.
    std::vector<size_t> states{HashOf(*model)};
    const size_t budget = model->History().BudgetBytes();
    EXPECT_EQ(budget,
              HistoryBudgetBytes(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity));
    int commands = 0;
    while (model->History().StepsBack() == states.size() - 1 && commands < 1000) {
        Run(commands % 2 == 0 ? cmFlipX : cmFlipNormals);
        ++commands;
        states.push_back(HashOf(*model));
        EXPECT_LE(model->History().Bytes(), budget);
    }
    ASSERT_LT(commands, 1000) << "nothing was ever dropped";
    const size_t back = model->History().StepsBack();
    EXPECT_GE(back, 100u);
    for (size_t k = 1; k <= back; ++k) {
        Run(cmHistoryBack);
        ASSERT_EQ(HashOf(*model), states[states.size() - 1 - k]) << k << " steps back";
    }
    Run(cmHistoryBack);
    EXPECT_EQ(HashOf(*model), states[states.size() - 1 - back]) << "the oldest steps are gone";
    for (size_t k = back; k-- > 0;) Run(cmHistoryForward);
    EXPECT_EQ(HashOf(*model), states.back());
}

}  // namespace history_tests
}  // namespace executor_tests
