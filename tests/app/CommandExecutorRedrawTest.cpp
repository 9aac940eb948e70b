// The command executor's redraw: which views draw which layers after each kind of command, from
// which first new records the additions are drawn, and what is left behind.
#include <functional>

#include "tests/app/CommandExecutorFixture.h"

namespace executor_tests {
namespace {

// kErase and kRedraw hold the same bits, 0x40 and 0x02; the two names only tell the drawing before
// the additions from the one after them. kEraseCursor lacks 0x02, because copy has already toggled
// the selection box away with a drawing of 2 alone, and a second toggle would bring it back.
constexpr int kErase = 0x42, kEraseCursor = 0x40, kAdd = 0x1C, kRedraw = 0x42;

class ExecutorRedraw : public ExecutorTest {
  protected:
    void SetUp() override {
        // The base makes the model and the view area that MakeViews binds the views to, so it has
        // to run first. MakeViews empties the drawing log at its end, so each test starts with no
        // drawings.
        ExecutorTest::SetUp();
        front = &MakeViews();
    }
    // On an empty model this leaves 8 vertices, 12 joins and 6 polygons, which is where the
    // expected first new records 8, 12 and 6 come from.
    void AddCube() { ExecuteCommand(Record(6142, {P(0, 0, -5), P(20, 10, 5)}), *front); }
    EditView* front = nullptr;
};

TEST_F(ExecutorRedraw, EachKindOfCommandDrawsItsLayers) {
    struct Case {
        const char* name;
        std::function<void()> setup;  // after a cube was made
        std::function<void()> run;
        std::vector<int> flatPasses;
        std::vector<int> perspectivePasses;
        // It is 8 when only the vertices behind the cube are new, and 0 when the old ones must be
        // projected again as well. Joins and polygons start at 12 and 6 in both cases.
        int firstNewVertex;  // during the drawing of additions; -1 when none is drawn
    };
    auto none = []() {};
    auto selectAll = [this]() { model->SelectAll(); };
    // The inner function runs later, from the table, so it takes its own copy of the code; a
    // reference to the parameter would be dangling by then.
    auto code = [this](uint16_t c) { return [this, c]() { ExecuteCommand(c, 0, *front); }; };
    auto copy = [this]() { ExecuteCommand(7250, CopyOffset, 1, *front); };
    const std::vector<int> full{255}, additions{kErase, kAdd, kRedraw};
    const std::vector<int> copyAdditions{kEraseCursor, kAdd, kRedraw}, nothing{};
    const Case cases[] = {
        {"a creation adds", none, [this]() { AddCube(); }, additions, additions, 8},
        {"a polygon through the selection projects every vertex", selectAll, code(7252), additions, additions,
         0},
        {"copy erases the box first",
         selectAll,
         copy,
         {2, kEraseCursor, kAdd, kRedraw},
         {2, kEraseCursor, kAdd, kRedraw},
         8},
        {"copy with selected nodes only redraws fully",
         [this]() {
             model->SelectAll();
             AppState.ShowAllNodes = false;
         },
         copy, full, full, -1},
        {"connected copies project every vertex",
         [this]() {
             model->SelectAll();
             AppState.ConnectCopies = true;
         },
         copy,
         {2, kEraseCursor, kAdd, kRedraw},
         {2, kEraseCursor, kAdd, kRedraw},
         0},
        {"rotate around adds", selectAll, code(7253), additions, additions, 8},
        // The perspective view marks the selected nodes whatever ShowAllNodes says: it is drawn
        // again after the box.
        {"select all toggles the box", none, code(7200), {2}, {2, 255}, -1},
        {"select all again takes the old box away first", selectAll, code(7200), {2, 2}, {2, 2, 255}, -1},
        {"select all with selected nodes only redraws fully", []() { AppState.ShowAllNodes = false; },
         code(7200), full, full, -1},
        {"box selection toggles the box",
         selectAll,
         [this]() {
             // The box runs from -100 to 100 in x and y and so encloses the whole cube, 0 to 20 by
             // 0 to 10. One toggle takes the old box away and the second shows the new one.
             ViewCommand box = Record(7201, {P(-100, -100, 0), P(100, 100, 0)});
             ExecuteCommand(box, *front);
         },
         {2, 2},
         {2, 2, 255},
         -1},
        // Markers are not drawn by XOR: the views that show the selected ones are drawn over.
        {"clear erases the box", selectAll, code(7155), {2}, {2, 255}, -1},
        {"clear with selected nodes only redraws the flat views fully",
         [this]() {
             model->SelectAll();
             AppState.ShowAllNodes = false;
         },
         code(7155),
         {2, 255},
         {2, 255},
         -1},
        {"delete redraws fully", selectAll, code(7157), full, full, -1},
        {"undo redraws fully", none, code(7152), full, full, -1},
        {"a step back redraws fully", none, code(7170), full, full, -1},
        {"a step forward redraws fully", code(7170), code(7171), full, full, -1},
        {"new redraws fully", none, code(7164), {255, 255}, full, -1},
        {"surface flags in lines mode draw nothing", selectAll, code(7300), nothing, nothing, -1},
        {"surface flags in a filled mode redraw the perspective view",
         [this]() {
             model->SelectAll();
             AppState.RenderDepth = 133;
         },
         code(7300), nothing, full, -1},
        {"an error draws nothing", [this]() { model->SelectVertex(0); }, code(7156), nothing, nothing, -1},
        {"appending nothing draws nothing", []() { AppState.GridKind = 3; },
         [this]() {
             ExecuteCommand(Record(6150, {P(0, 0, 0), P(20, 20, 0)}), *front);
         },
         nothing, nothing, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from one unselected cube and fresh settings, so the rows don't depend
        // on their order. The view area is set again after the reset because the notices are
        // looked for there.
        model->ClearModel();
        model->ClearSelection();
        ResetAppState();
        AppState.ViewArea = area;
        AddCube();
        c.setup();
        // Drawings made by the cube and the preparation are dropped, leaving only those of the
        // command under test.
        draws.clear();
        c.run();
        for (const EditView* view : flat)
            EXPECT_EQ(PassesOf(view), c.flatPasses) << "plane " << int(view->plane);
        EXPECT_EQ(PassesOf(perspective), c.perspectivePasses);
        // The three drawings of the additions start at the snapshot; every other drawing at 0.
        for (const DrawCall& d : draws) {
            // A drawing of 2 alone toggles the box and covers the whole model. Copy, for example,
            // gives 2 from 0, 0, 0 and then 0x40, 0x1C and 0x42 from 8, 12, 6.
            const bool adding = c.firstNewVertex >= 0 && d.passes != 2;
            EXPECT_EQ(d.firstNewVertex, adding ? c.firstNewVertex : 0) << "passes " << int(d.passes);
            EXPECT_EQ(d.firstNewJoin, adding ? 12 : 0) << "passes " << int(d.passes);
            EXPECT_EQ(d.firstNewPolygon, adding ? 6 : 0) << "passes " << int(d.passes);
        }
        EXPECT_EQ(AppState.DrawPasses, 255);
        // The three fields are unsigned, so the sum is 0 only when each of them is back at 0. A
        // start left behind would make the next full drawing skip old records.
        EXPECT_EQ(model->FirstNewVertex + model->FirstNewJoin + model->FirstNewPolygon, 0);
        // The row that expects a notice is found by its name, so renaming it means changing this
        // text too.
        EXPECT_EQ(Notices().size(), std::string(c.name) == "an error draws nothing" ? 1u : 0u);
        // Notices returns a list of its own, so closing a box doesn't disturb the loop. A box left
        // open would be counted in the next row.
        for (MessageBox* box : Notices()) CloseView(box);
    }
}

TEST_F(ExecutorRedraw, PointerIsBusyWhileTheCommandRuns) {
    ASSERT_FALSE(PointerIs(HourglassPointer));
    AddCube();
    // Without any drawing the loop below would pass without checking anything.
    ASSERT_FALSE(draws.empty());
    for (const DrawCall& d : draws) EXPECT_TRUE(d.busyPointer) << "passes " << int(d.passes);
    EXPECT_TRUE(PointerIs(ArrowPointer));
}

TEST_F(ExecutorRedraw, FileCommandsRedrawByWhatTheyChanged) {
    AddCube();
    const std::string file = PathOf("cube.3d");
    draws.clear();
    ExecuteCommand(400, file, 1279, *front);
    EXPECT_TRUE(draws.empty()) << "a save changes nothing on the screen";

    // In every format: what the reader brings is drawn with the object, in full.
    for (const uint16_t format : {1279, 1282, 1280}) {
        SCOPED_TRACE(format);
        const std::string part = PathOf("part-" + std::to_string(format));
        // The part is written from the model as it stands and in the format it is read back in.
        // The log is emptied after the save, so only the append is judged.
        ExecuteCommand(400, part, format, *front);
        draws.clear();
        ExecuteCommand(402, part, format, *front);
        EXPECT_EQ(PassesOf(front), std::vector<int>{255}) << "an append redraws fully";
        EXPECT_EQ(PassesOf(perspective), std::vector<int>{255});
    }

    draws.clear();
    // This file was saved before the appends and holds just the first cube.
    ExecuteCommand(401, file, 1279, *front);
    EXPECT_EQ(PassesOf(front), std::vector<int>{255}) << "a load redraws fully";
    EXPECT_EQ(PassesOf(perspective), std::vector<int>{255});
}

TEST_F(ExecutorRedraw, FailedLoadShowsTheEmptiedModel) {
    AddCube();
    const std::string file = PathOf("short.3d");
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    // Closing the file flushes the three bytes, which must be on disk before the load opens it.
    std::fclose(f);
    draws.clear();
    ExecuteCommand(401, file, 1279, *front);
    // The cube is gone although nothing was read in its place, so the views need a full drawing;
    // otherwise they would still show it.
    EXPECT_EQ(CountsOf(), (Counts{0, 0, 0}));
    EXPECT_EQ(PassesOf(front), std::vector<int>{255});
    EXPECT_EQ(PassesOf(perspective), std::vector<int>{255});
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(TextOf(Notices()[0]), "The file format is not understood.");
    EXPECT_EQ(Notices()[0]->id, 15);
}

}  // namespace
}  // namespace executor_tests
