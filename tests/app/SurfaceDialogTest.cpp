// The Surface Attributes dialog opened by "Poly>": its flag latches, the palette grid and its
// scroll bar, and the apply buttons carried out by the executor on the selected polygons.
#include <gtest/gtest.h>

#include <string>

#include "app/SurfaceDialog.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/Button.h"
#include "ui/PaletteGrid.h"
#include "ui/ScrollBar.h"

namespace {

// Gives the script line for a click in the middle of the view, halves rounded by integer division.
// The view must not be null, so callers assert on it first.
std::string ClickOn(const View* v) {
    return "click " + std::to_string((v->bounds.x1 + v->bounds.x2) / 2) + " " +
           std::to_string((v->bounds.y1 + v->bounds.y2) / 2);
}

// The cases open the dialog by sending its command and then work it with scripted clicks through
// Play, checking the outcome in AppState, the model and the dialog's own views.
class SurfaceDialogTest : public MainWindowTest {
  protected:
    // Gives null both when no child has the dialog's id and when the child that has it is of
    // another type.
    SurfaceDialog* Open() {
        Send(cmSurfaceAttributes);
        return dynamic_cast<SurfaceDialog*>(ChildWithId(Area(), kIdSurfaceDialog));
    }
    // The dialog's text button that sends command.
    static TextButton* Button(SurfaceDialog& d, uint16_t command) {
        // Only direct children are looked at, and the first match in sibling order wins. Null
        // means that no text button has the command.
        for (View* v = d.First(); v != nullptr; v = v->Next()) {
            if (auto* b = dynamic_cast<TextButton*>(v); b != nullptr && b->command == command) return b;
        }
        return nullptr;
    }
    // A quad of vertices 0 to 3 and a triangle of vertices 4 to 6; select selects the quad's.
    void AddQuadAndTriangle(bool selectQuad) {
        // In an empty model the quad becomes polygon 0 and the triangle polygon 1, which the cases
        // rely on. They share no vertex, so selecting vertices 0 to 3 cannot select the triangle
        // even in part.
        Model& m = *AppState.Model;
        for (int i = 0; i < 7; ++i) m.AddVertex(Vector3{Real48(10 * i), Real48(10 * (i % 2)), Real48(0)});
        m.AddQuad(0, 1, 2, 3, pfClosed);
        m.AddTriangle(4, 5, 6, pfClosed);
        if (selectQuad) {
            for (uint16_t v = 0; v < 4; ++v) m.SelectVertex(v);
            // Called once all four vertices are selected; inside the loop it would meet a quad
            // that is only partly selected.
            m.UpdatePolygonSelection();
        }
    }
};

TEST_F(SurfaceDialogTest, PolyOpensOneCentredDialogAndDismisClosesIt) {
    SurfaceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Width(dialog->bounds), SurfaceDialog::kWidth);
    EXPECT_EQ(Height(dialog->bounds), SurfaceDialog::kHeight);
    const Rect a = Area().bounds;
    // One pixel of tolerance covers the rounding when the dialog and its area differ in odd or
    // even width.
    EXPECT_NEAR((dialog->bounds.x1 + dialog->bounds.x2) / 2, (a.x1 + a.x2) / 2, 1);
    // A second "Poly>" (the button itself) brings the same dialog to the front.
    Insert(Area(), std::make_unique<View>(R(70, 60, 80, 70)));
    Play("click 30 220");
    // First() is the frontmost child, so the dialog must have been raised past the view just
    // inserted.
    EXPECT_EQ(Area().First(), dialog);
    int count = 0;
    for (View* v = Area().First(); v != nullptr; v = v->Next()) count += v->id == kIdSurfaceDialog;
    EXPECT_EQ(count, 1);

    TextButton* dismis = Button(*dialog, cmDismiss);
    ASSERT_NE(dismis, nullptr);
    EXPECT_EQ(dismis->title, "Dismis");
    Play(ClickOn(dismis));
    // The dialog is looked up by id again because the old pointer must not be followed once the
    // dialog has closed.
    EXPECT_EQ(ChildWithId(Area(), kIdSurfaceDialog), nullptr);
}

// Each latch is clicked twice, so every case hands the flags on to the next as it found them.
TEST_F(SurfaceDialogTest, EachLatchTogglesItsFlag) {
    struct Case {
        int button;
        uint16_t command;
        uint8_t flag;
    };
    const Case cases[] = {
        {0, cmToggleAbsColour, pfAbsColour},
        {1, cmToggleOutline, pfOutline},
        {2, cmToggleSmooth, pfSmooth},
        {3, cmToggleDoubleSided, pfDoubleSided},
    };
    SurfaceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TextButton* latch = dialog->flagButtons[c.button];
        ASSERT_NE(latch, nullptr);
        EXPECT_EQ(latch->command, c.command);
        EXPECT_EQ(FlagOfToggle(c.command), c.flag);
        const uint8_t before = AppState.CurrentFlags;
        Play(ClickOn(latch));
        // The exclusive or demands that this one flag changes and all the others stay. The pressed
        // check after it also needs the flag to have been clear at the start.
        EXPECT_EQ(AppState.CurrentFlags, before ^ c.flag);
        EXPECT_TRUE(latch->IsPressed());
        Play(ClickOn(latch));
        EXPECT_EQ(AppState.CurrentFlags, before);
        EXPECT_FALSE(latch->IsPressed());
    }
    // A command that is not one of the toggles maps to no flag.
    EXPECT_EQ(FlagOfToggle(cmApplyFlags), 0);
}

TEST_F(SurfaceDialogTest, LatchesOpenShowingTheFlagsAsTheyAre) {
    // Set before the dialog is opened, because the case checks that the latches take their first
    // state from the flags rather than starting released.
    AppState.CurrentFlags = pfClosed | pfSmooth | pfOutline;
    SurfaceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Abs. Colour, OutLined, Smooth Shaded, Double Sided.
    const bool pressed[4] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog->flagButtons[i]->IsPressed(), pressed[i]) << i;
    // Pressing a pressed latch clears its flag and releases it.
    Play(ClickOn(dialog->flagButtons[2]));
    EXPECT_EQ(AppState.CurrentFlags, pfClosed | pfOutline);
    EXPECT_FALSE(dialog->flagButtons[2]->IsPressed());
}

TEST_F(SurfaceDialogTest, ApplyButtonsGiveTheSelectedPolygonsColourFlagsOrBoth) {
    struct Case {
        uint16_t command;
        bool colour, flags;
    };
    const Case cases[] = {
        {cmApplyColour, true, false},
        {cmApplyFlags, false, true},
        {cmApplyColourAndFlags, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each pass starts from an empty model, so the polygon numbers are 0 and 1 again and
        // nothing applied in the previous pass remains.
        AppState.Model->ClearModel();
        AddQuadAndTriangle(true);
        Model& m = *AppState.Model;
        // These are copies, since the apply button changes the polygons in place and a reference
        // would show the new values.
        const ModelPolygon quadBefore = m.Polygons[0];
        const ModelPolygon triangleBefore = m.Polygons[1];
        SurfaceDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        // Colour and flags are set with the dialog already open, so the buttons have to use the
        // values current at the click.
        CurrentAttribute = 9;
        AppState.CurrentFlags = pfClosed | pfSmooth | pfDoubleSided;
        TextButton* apply = Button(*dialog, c.command);
        ASSERT_NE(apply, nullptr);
        Play(ClickOn(apply));
        const ModelPolygon& quad = m.Polygons[0];
        EXPECT_EQ(quad.Attribute, c.colour ? 9 : quadBefore.Attribute);
        // The selection bits share the Flags word with the surface flags, so they are masked out
        // of the comparison. When only the colour is applied, the whole word must stay equal,
        // selection bits included.
        const uint16_t kept = pfAllSelected | pfPartSelected;
        if (c.flags) {
            EXPECT_EQ(quad.Flags & ~kept, pfClosed | pfSmooth | pfDoubleSided);
        } else {
            EXPECT_EQ(quad.Flags, quadBefore.Flags);
        }
        // The unselected triangle keeps everything.
        EXPECT_EQ(m.Polygons[1].Attribute, triangleBefore.Attribute);
        EXPECT_EQ(m.Polygons[1].Flags, triangleBefore.Flags);
        // Closes the dialog so that the next pass opens a new one.
        Play(ClickOn(Button(*dialog, cmDismiss)));
    }
}

TEST_F(SurfaceDialogTest, ApplyingTheFlagsWithNoPolygonSelectedChangesNothing) {
    AddQuadAndTriangle(false);
    Model& m = *AppState.Model;
    const uint16_t flags[2] = {m.Polygons[0].Flags, m.Polygons[1].Flags};
    SurfaceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Differs from the pfClosed the polygons were made with, so flags applied by mistake would
    // show.
    AppState.CurrentFlags = pfClosed | pfOutline;
    Play(ClickOn(Button(*dialog, cmApplyFlags)));
    EXPECT_EQ(m.Polygons[0].Flags, flags[0]);
    EXPECT_EQ(m.Polygons[1].Flags, flags[1]);
    EXPECT_EQ(m.PolygonCount, 2);
}

TEST_F(SurfaceDialogTest, TheGridPicksTheColoursAndItsBarScrollsItByRows) {
    SurfaceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    PaletteGrid* grid = dialog->grid;
    ASSERT_NE(grid, nullptr);
    // The grid holds pointers to the two global colours, so a left click writes CurrentAttribute
    // and a right click SecondAttribute with no apply step.
    EXPECT_EQ(grid->foreground, &CurrentAttribute);
    EXPECT_EQ(grid->background, &SecondAttribute);
    // Cell (2, 1) is entry 6.
    const int x = grid->bounds.x1 + 1 + 2 * grid->cellWidth + 3,
              y = grid->bounds.y1 + 1 + grid->cellHeight + 3;
    // The point skips the one-pixel border, two cells across and one down, then goes three pixels
    // into the cell. With four entries to a row, column 2 of row 1 is 1 * 4 + 2 = 6.
    Play("click " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(CurrentAttribute, 6);
    Play("click right " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(SecondAttribute, 6);

    // The first row is the bar's value divided by four, rounded down: 3 gives 0 and 100 gives 25.
    // It is held at 60, so 252 gives 60 and not 63.
    const int values[][2] = {{0, 0}, {3, 0}, {4, 1}, {100, 25}, {240, 60}, {252, 60}};
    for (const auto& v : values) {
        SCOPED_TRACE(v[0]);
        EXPECT_EQ(SurfaceDialog::FirstRowFor(v[0]), v[1]);
        DispatchScope scope;
        SendNumber(cmSetValue, dialog->gridBar, static_cast<uint16_t>(v[0]), nullptr);
        EXPECT_EQ(grid->firstRow, v[1]);
    }
    // The other bars scroll nothing.
    DispatchScope scope;
    // Were this bar tied to the grid, 40 would scroll it to row 10. The grid stays at the 60 left
    // by the last value above, while the track's value proves that the message did arrive.
    SendNumber(cmSetValue, dialog->levelBars[0], 40, nullptr);
    EXPECT_EQ(grid->firstRow, 60);
    EXPECT_EQ(dialog->levelBars[0]->track->value, 40);
}

}  // namespace
