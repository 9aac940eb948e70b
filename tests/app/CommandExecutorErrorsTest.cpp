// The command executor's reports: every ModelError becomes its notice with its id, capacity and
// overflow errors take back what the command appended, and ModelError and RealOverflow are
// clear after every command; saving and loading through the formats.
#include <cstdio>
#include <functional>

#include "formats/FormatDispatch.h"
#include "model/Primitives.h"
#include "tests/app/CommandExecutorFixture.h"

namespace executor_tests {
namespace {

// Provokes failures through the executor, with models too small, broken or missing files and
// coordinates out of range, then checks the model, the notice and the global error state. Commands
// 400, 401 and 402 save, load and append, with the format code passed beside the path. A failed
// command must leave the object as it was, except that a script with a parse error keeps what
// could be read. WriteText makes the broken inputs, in binary mode so that the bytes arrive
// unchanged.
void WriteText(const std::string& path, const char* text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

// Makes no views in its SetUp, because its table test needs a new view tree and model for every
// row; each test calls MakeViews itself and hands the view to AddCube.
class ExecutorErrors : public ExecutorTest {
  protected:
    void AddCube(EditView& view) { ExecuteCommand(Record(6142, {P(0, 0, -5), P(20, 10, 5)}), view); }
};

// Each row runs in its own model and view tree and must end with exactly one notice.
TEST_F(ExecutorErrors, EveryErrorShowsItsNotice) {
    struct Case {
        const char* name;
        // Room for vertices, joins and polygons, in the order UseModel takes them. In the first
        // three rows just one of them is too small for the cube's 8, 12 and 6.
        uint16_t capacities[3];
        std::function<void(EditView&)> run;
        const char* text;
        int16_t id;
        Counts after;
    };
    auto cube = [this](EditView& v) { AddCube(v); };
    const std::string missingDirectory = PathOf("no-such-directory/cube.3d");
    const std::string shortFile = PathOf("short.3d"), script = PathOf("bad.rwx");
    WriteText(shortFile, "abc");
    // The ClumpEnd closes nothing, which is the parse error. The vertex after it is still read and
    // kept, hence the count of {1, 0, 0} in that row.
    WriteText(script, "ClumpEnd Vertex 1 1 1");
    const Case cases[] = {
        {"vertices full", {6, 40, 40}, cube, "Sorry, object too large: out of memory.", 423, {0, 0, 0}},
        {"joins full", {40, 5, 40}, cube, "Sorry, object too large: out of memory.", 423, {0, 0, 0}},
        {"polygons full", {40, 40, 3}, cube, "Sorry, object too large: out of memory.", 423, {0, 0, 0}},
        {"nothing selected",
         {40, 40, 40},
         [](EditView& v) { ExecuteCommand(7157, 0, v); },
         "Select some points using the select tool (the arrow).",
         425,
         {0, 0, 0}},
        {"merge of one point",
         {40, 40, 40},
         [](EditView& v) {
             ExecuteCommand(Record(6143, {P(1, 1, 1)}), v);
             ExecuteCommand(7200, 0, v);
             ExecuteCommand(7156, 0, v);
         },
         "You must select two or more points.",
         425,
         {1, 0, 0}},
        {"native file of the wrong length",
         {40, 40, 40},
         [shortFile](EditView& v) { ExecuteCommand(401, shortFile, 1279, v); },
         "The file format is not understood.",
         15,
         {0, 0, 0}},
        {"script with a parse error",
         {40, 40, 40},
         [script](EditView& v) { ExecuteCommand(401, script, 1280, v); },
         "Parse Error in 3d file.",
         425,
         {1, 0, 0}},
        {"save into a missing directory",
         {40, 40, 40},
         [this, missingDirectory](EditView& v) {
             AddCube(v);
             ExecuteCommand(400, missingDirectory, 1279, v);
         },
         "Error in file.",
         425,
         {8, 12, 6}},
        {"load of a missing file",
         {40, 40, 40},
         [this, missingDirectory](EditView& v) {
             AddCube(v);
             ExecuteCommand(401, missingDirectory, 1279, v);
         },
         "Error in file.",
         425,
         {8, 12, 6}},
        {"a coordinate too large",
         {40, 40, 40},
         [](EditView& v) {
             // The position itself is valid; only scaling it fails, as 1e10 * 1e30 = 1e40 is
             // beyond the 6-byte real's maximum of about 1.7e38. The vertex remains, so the row
             // expects {1, 0, 0}.
             ExecuteCommand(Record(6143, {P(1e10, 1, 1)}), v);
             ExecuteCommand(7200, 0, v);
             Transform huge;
             SetScale(huge, Real(1e30), Real(1), Real(1));
             ExecuteCommand(7153, huge, 0, v);
         },
         "Sorry, a coordinate is too large.",
         423,
         {1, 0, 0}},
        {"copies too large",
         {40, 40, 40},
         [](EditView& v) {
             // The square's 4 vertices, 4 joins and 1 polygon are what must remain once the copies
             // are taken back.
             ExecuteCommand(Record(6141, {P(1e10, 0, 0), P(2e10, 10, 0)}), v);
             ExecuteCommand(7200, 0, v);
             ViewCommand copies;
             copies.code = 7251;
             copies.number = 2;
             SetScale(copies.transform, Real(1e30), Real(1), Real(1));
             ExecuteCommand(copies, v);
         },
         "Sorry, a coordinate is too large.",
         423,
         {4, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys the old tree before the new one is built. Assignment alone would construct the
        // new root while the old one still existed.
        root.reset();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        area = Insert(*root, std::make_unique<CommandLog>(R(0, 0, 639, 479)));
        // The previous area went with its tree, so the pointer has to be renewed before MakeViews
        // runs.
        AppState.ViewArea = area;
        UseModel(c.capacities[0], c.capacities[1], c.capacities[2]);
        c.run(MakeViews());
        EXPECT_EQ(CountsOf(), c.after);
        const std::vector<MessageBox*> notices = Notices();
        // Stops the test here, since notices[0] is read next and an empty list has no such
        // element.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(TextOf(notices[0]), c.text);
        EXPECT_EQ(notices[0]->id, c.id);
        EXPECT_EQ(notices[0]->cancelButton, nullptr) << "a notice has Ok alone";
        EXPECT_EQ(notices[0]->okCommand, 0);
        EXPECT_EQ(ModelError, 0);
        EXPECT_FALSE(RealOverflow);
        // CurrentTransform is a pointer. Left on a transform that belongs to a finished command,
        // it would point at an object that no longer exists.
        EXPECT_EQ(CurrentTransform, &IdentityTransform);
    }
}

// Complements the counts of the table test: here the surviving coordinates and the selection are
// checked after the copies overflow.
TEST_F(ExecutorErrors, OverflowLeavesThePositionsAndSelectionAsTheyWere) {
    EditView& front = MakeViews();
    ExecuteCommand(Record(6141, {P(1e10, 0, 0), P(2e10, 10, 0)}), front);
    ExecuteCommand(7200, 0, front);
    ViewCommand copies;
    copies.code = 7251;
    copies.number = 3;
    SetScale(copies.transform, Real(1e30), Real(1), Real(1));
    ExecuteCommand(copies, front);
    ASSERT_EQ(model->SelectedCount, 4);
    // Copies would be numbered from 4 upward, so an index below 4 means the selection names the
    // original square again and no vertex that was taken back.
    for (int k = 0; k < 4; ++k) EXPECT_LT(model->Selection[k], 4);
    EXPECT_NEAR(D(model->Vertices[0].Position.x), 1e10, 1e-3);
}

// Creates the views once for tests that keep one tree. The test that rebuilds the tree for each
// row uses its own view and not front.
class ExecutorFiles : public ExecutorErrors {
  protected:
    void SetUp() override {
        ExecutorErrors::SetUp();
        front = &MakeViews();
    }
    EditView* front = nullptr;
};

TEST_F(ExecutorFiles, SavedObjectLoadsBackAndAppends) {
    AddCube(*front);
    const std::string file = PathOf("cube.3d");
    ExecuteCommand(400, file, 1279, *front);
    // Empties the model, so that the counts after the load can only come from the file.
    ExecuteCommand(7164, 0, *front);
    ASSERT_EQ(CountsOf(), (Counts{0, 0, 0}));

    ExecuteCommand(7200, 0, *front);
    ExecuteCommand(401, file, 1279, *front);
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6}));
    EXPECT_EQ(model->FileName, file);
    EXPECT_EQ(model->SelectedCount, 0);

    // Selects the 8 loaded vertices, which gives the append a selection to preserve.
    ExecuteCommand(7200, 0, *front);
    ExecuteCommand(402, file, 1279, *front);
    EXPECT_EQ(CountsOf(), (Counts{16, 24, 12}));
    EXPECT_EQ(model->SelectedCount, 8) << "an append keeps the selection";
    // The appended joins name the appended vertices.
    EXPECT_GE(model->Joins[12].First, 8);

    // Undo takes the append back.
    ExecuteCommand(7152, 0, *front);
    // A single undo removes all 8 vertices, 12 joins and 6 polygons of the append.
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6}));
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ExecutorFiles, EveryFormatWritesAndTheReadableOnesReadBack) {
    const uint16_t codes[] = {1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1289, 1290, 1291, 1292};
    for (uint16_t code : codes) {
        SCOPED_TRACE(code);
        ExecuteCommand(7164, 0, *front);
        AddCube(*front);
        // A separate name for each code, so a file written for an earlier format can't pass for
        // this one's.
        const std::string file = PathOf("cube-" + std::to_string(code));
        ExecuteCommand(400, file, code, *front);
        EXPECT_EQ(CountsOf(), (Counts{8, 12, 6})) << "saving changes nothing";
        std::FILE* f = std::fopen(file.c_str(), "rb");
        // Checks both directions: a format with a writer must produce a file, and one without must
        // not leave even an empty one.
        EXPECT_EQ(f != nullptr, FormatHasWriter(code));
        if (f != nullptr) {
            std::fseek(f, 0, SEEK_END);
            EXPECT_GT(std::ftell(f), 0);
            std::fclose(f);
        }
        if (!FormatHasReader(code)) continue;
        // The text formats keep the faces; how many vertices and joins they bring is theirs.
        ExecuteCommand(7164, 0, *front);
        ExecuteCommand(401, file, code, *front);
        // A lower bound, since a format may bring more vertices than the cube had, but never fewer
        // than its 8 corners.
        EXPECT_GE(model->VertexCount, 8);
        EXPECT_EQ(model->PolygonCount, 6);
        EXPECT_EQ(model->FileName, file);
    }
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ExecutorFiles, LoadTooLargeForTheModelLeavesTheOldObject) {
    // A cube moved far away with more joins than the model has room for (the native file its
    // own 60, the OBJ file 18, the Wavefront file 14): the vertices fit and are read first, the
    // joins do not.
    Model big(100, 100, 100);
    MakeBox(big, 100, 100, 100, 120, 110, 110, pfClosed);
    // Goes round the same 8 vertex pairs until there are 60 joins, so it relies on AddJoin
    // accepting duplicates; if they were refused, the count would stop growing and the loop would
    // not end.
    for (int i = 0; big.JoinCount < 60; ++i) big.AddJoin(uint16_t(i % 8), uint16_t((i + 1) % 8));
    const struct Case {
        const char* name;
        uint16_t code, format, joinCapacity;
    } cases[] = {
        {"load", 401, 1279, 40},           {"append in a format that replaces", 402, 1282, 15},
        {"Wavefront load", 401, 1291, 13}, {"Wavefront load through the OBJ entry", 401, 1282, 13},
        {"glTF load", 401, 1293, 17},  // its 18 triangle edges
        {"glTF append", 402, 1293, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = PathOf("big" + std::to_string(c.format));
        // Saved directly and not by command, because big is not the model the executor works on.
        SaveInFormat(c.format, file, big);
        ASSERT_EQ(ModelError, 0);

        root.reset();
        // Each capacity holds the cube's own 12 joins but not the result. In the last row the
        // file's 18 would fit in 25 by themselves, but 12 + 18 = 30 do not.
        UseModel(40, c.joinCapacity, 40);
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        area = Insert(*root, std::make_unique<CommandLog>(R(0, 20, 639, 479)));
        AppState.ViewArea = area;
        EditView& view = MakeViews();
        AddCube(view);
        // Selected in descending order on purpose for the check below: a selection rebuilt from
        // the vertex flags would come back as 2, 6.
        model->SelectVertex(6);
        model->SelectVertex(2);
        // Copies of the contents, since a load writes into the model's own arrays.
        std::vector<ModelVertex> before(model->Vertices.get(), model->Vertices.get() + 8);
        std::vector<Join> joins(model->Joins.get(), model->Joins.get() + 12);
        ExecuteCommand(c.code, file, c.format, view);
        EXPECT_EQ(CountsOf(), (Counts{8, 12, 6}));
        for (int v = 0; v < 8; ++v) {
            // Compared without a tolerance: the old positions must come back exactly, not be
            // computed again.
            EXPECT_EQ(D(model->Vertices[v].Position.x), D(before[v].Position.x)) << v;
            EXPECT_EQ(D(model->Vertices[v].Position.z), D(before[v].Position.z)) << v;
        }
        for (int j = 0; j < 12; ++j) {
            EXPECT_EQ(model->Joins[j].First, joins[j].First) << j;
            EXPECT_EQ(model->Joins[j].Second, joins[j].Second) << j;
        }
        // The selection the load emptied is back, in its order.
        ASSERT_EQ(model->SelectedCount, 2);
        EXPECT_EQ(model->Selection[0], 6);
        EXPECT_EQ(model->Selection[1], 2);
        // The flags and the selection list record the same thing twice, so both must be restored.
        for (int v = 0; v < 8; ++v)
            EXPECT_EQ((model->Vertices[v].Flags & vfSelected) != 0, v == 6 || v == 2) << v;
        ASSERT_EQ(Notices().size(), 1u);
        EXPECT_EQ(TextOf(Notices()[0]), "Sorry, object too large: out of memory.");
    }
}

TEST_F(ExecutorFiles, AScriptTooLargeAfterAParseErrorIsRolledBack) {
    AddCube(*front);
    const std::string file = PathOf("broken.rwx");
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Two vertices are read, ClumpEnd raises the parse error, and the sphere then asks for more
    // than the model can hold. The capacity error decides the outcome: its notice is the one
    // shown, and the two vertices go as well.
    std::fputs("Vertex 1 1 1 Vertex 2 2 2 ClumpEnd Sphere 1 30000\r\n", f);
    std::fclose(f);
    ExecuteCommand(401, file, 1280, *front);
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6})) << "the cube is back, no part of the script stays";
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(TextOf(Notices()[0]), "Sorry, object too large: out of memory.");
}

TEST_F(ExecutorFiles, FormatsWithoutAReaderReadNothing) {
    AddCube(*front);
    const std::string file = PathOf("cube.3d");
    // Writes a file that does exist, so the commands below can't be stopped by a missing one.
    ExecuteCommand(400, file, 1279, *front);
    ExecuteCommand(7200, 0, *front);
    // Append only with a reader; a load in a format without a loader empties only the selection.
    ExecuteCommand(402, file, 1281, *front);
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6}));
    EXPECT_EQ(model->SelectedCount, 8);
    // Differs from the append above: the selection is emptied although no object is read, and no
    // notice appears.
    ExecuteCommand(401, file, 1286, *front);
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6}));
    EXPECT_EQ(model->SelectedCount, 0);
    EXPECT_TRUE(Notices().empty());
}

}  // namespace
}  // namespace executor_tests
