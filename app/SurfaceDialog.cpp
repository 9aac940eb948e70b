/*
 * Lets the user choose polygon flags and colours and passes the apply commands, together with the
 * edit view, to the command executor. The constructor lays out the child controls from the
 * dialog's edges, and Draw paints the box, labels and lines from the same edges, so a control and
 * its label have to be moved together. HandleEvent gives Group the event first and then acts on
 * the commands that remain. The choices live outside the dialog, in AppState.CurrentFlags,
 * CurrentAttribute and SecondAttribute, so they outlast it.
 */
#include "app/SurfaceDialog.h"

#include <algorithm>
#include <memory>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "model/Model.h"
#include "ui/Button.h"
#include "ui/EventLoop.h"
#include "ui/PaletteGrid.h"
#include "ui/ScrollBar.h"
#include "ui/TitleBar.h"

namespace {

constexpr int kTitleBarHeight = 18;
constexpr int kGridColumns = 4, kGridRows = 4;
constexpr int kPaletteEntries = 256;
// The highest bar value is beyond the last useful one; FirstRowFor clamps the surplus.
constexpr int kGridBarMax = 252;
constexpr int kLevelMax = 63;

struct FlagToggle {
    uint16_t command;
    uint8_t flag;
};
// The index into this table is also the index into flagButtons, the button positions in the
// constructor and kFlagLabels, so all of them keep one order.
constexpr FlagToggle kFlagToggles[] = {
    {cmToggleAbsColour, pfAbsColour},
    {cmToggleOutline, pfOutline},
    {cmToggleSmooth, pfSmooth},
    {cmToggleDoubleSided, pfDoubleSided},
};

struct Label {
    int dx;  // from x1, or from x1 + HalfWidth when half is set
    bool half;
    int dy;  // from y0
    const char* text;
};
constexpr Label kFlagLabels[] = {
    {17, false, 7, "Abs. Colour"},
    {13, true, 7, "OutLined"},
    {17, false, 27, "Smooth Shaded"},
    {12, true, 27, "Double Sided"},
};
constexpr const char* kLevelLabels[4] = {"D", "A", "S", "O"};

}  // namespace

// The 0 for an unknown command makes the XOR in HandleEvent change nothing.
uint8_t FlagOfToggle(uint16_t command) {
    for (const FlagToggle& t : kFlagToggles) {
        if (t.command == command) return t.flag;
    }
    return 0;
}

// The last first row is 256 / 4 - 4 = 60. A bar value of 7 gives row 1, while 252 gives 63 and is
// cut to 60, so that the grid does not run past the palette's end.
int SurfaceDialog::FirstRowFor(int barValue) {
    const int lastFirstRow = kPaletteEntries / kGridColumns - kGridRows;
    return std::clamp(barValue / kGridColumns, 0, lastFirstRow);
}

// Only a reference to the view is kept, so the view has to outlive the dialog. The bounds are
// assigned before anything else because every child position is worked out from them.
SurfaceDialog::SurfaceDialog(int x, int y, EditView& view) : view(view) {
    Assign(bounds, x, y, x + kWidth, y + kHeight);
    options |= ofTiled | ofTopSelect | ofAllKeys;
    const int x1 = bounds.x1, x2 = bounds.x2, y2 = bounds.y2;
    const int y0 = bounds.y1 + kTitleBarHeight;
    const int hw = HalfWidth(bounds);
    // Each latch shows its flag as the dialog finds it, so that pressed always means set.
    const int flagX[4] = {x1 + 5, x1 + hw, x1 + 5, x1 + hw};
    const int flagY[4] = {y0 + 10, y0 + 10, y0 + 30, y0 + 30};
    for (int i = 0; i < 4; ++i) {
        // The caption is empty because Draw writes the flag names beside the buttons.
        flagButtons[i] = Insert(*this, std::make_unique<TextButton>(flagX[i], flagY[i], 8, 8, 4, 1, bkLatch,
                                                                    0, kFlagToggles[i].command, ""));
        if ((AppState.CurrentFlags & kFlagToggles[i].flag) != 0) flagButtons[i]->drawFlags |= bdPressed;
    }
    Insert(*this,
           std::make_unique<TextButton>(x2 - 65, y0 + 45, 60, 20, 4, 1, bkRelease, 2, cmApplyFlags, "Apply"));
    Insert(*this, std::make_unique<TextButton>(x2 - 66, y2 - 55, 61, 20, 4, 1, bkRelease, 1, cmApplyColour,
                                               "Apply"));
    Insert(*this, std::make_unique<TextButton>(x2 - 150, y2 - 25, 80, 20, 4, 1, bkRelease, 4,
                                               cmApplyColourAndFlags, "Apply All"));
    Insert(*this,
           std::make_unique<TextButton>(x2 - 65, y2 - 25, 60, 20, 4, 1, bkRelease, 1, cmDismiss, "Dismis"));
    grid =
        Insert(*this, std::make_unique<PaletteGrid>(x2 - 65, y2 - 120, 11, 15, kGridColumns, kGridRows,
                                                    &CurrentAttribute, &SecondAttribute, AppState.ViewArea));
    // Four grid columns of 11 pixels from x2 - 65 end at x2 - 21, where this bar begins; four rows
    // of 15 make 60, beside a bar 61 high.
    gridBar = Insert(*this, std::make_unique<ScrollBar>(x2 - 21, y2 - 120, 15, 61, 0, kGridBarMax, 0, false));
    for (int i = 0; i < 4; ++i) {
        levelBars[i] = Insert(
            *this, std::make_unique<ScrollBar>(x1 + 100 + 20 * i, y2 - 120, 15, 61, 0, kLevelMax, 0, false));
    }
    TitleBar(*this, "Surface Attributes");
}

void SurfaceDialog::Draw() {
    const int x1 = bounds.x1, x2 = bounds.x2, y2 = bounds.y2;
    const int y0 = bounds.y1 + kTitleBarHeight;
    const int hw = HalfWidth(bounds);
    auto S = [](int v) { return static_cast<int16_t>(v); };
    DrawRaisedBox(S(x1), S(y0), S(x2), S(y2));
    DrawColour = 3;
    for (const Label& l : kFlagLabels) {
        Driver.DrawText(S(x1 + l.dx + (l.half ? hw : 0)), S(y0 + l.dy), l.text);
    }
    // Each letter starts 2 pixels inside its level bar, which begins at x1 + 100 + 20 * i; the two
    // steps of 20 have to stay equal.
    for (int i = 0; i < 4; ++i) Driver.DrawText(S(x1 + 102 + 20 * i), S(y2 - 55), kLevelLabels[i]);
    DrawColour = 5;
    Driver.DrawVLine(S(x2 - 66), S(y2 - 120), S(y2 - 59));
    DrawGroove(S(x1 + 5), S(x2 - 5), S(y0 + 68));
    DrawColour = 5;
    DrawGroove(S(x1 + 5), S(x2 - 5), S(y2 - 30));
    // The children come last, as the raised box would otherwise be painted over them.
    Group::Draw();
}

// Breaking out of the switch clears the event as handled; the plain returns leave a foreign
// command or another bar's change for others.
void SurfaceDialog::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what != evCommand) return;
    const uint16_t command = event.command;
    switch (command) {
        case cmDragTitle: {
            DragWithinOwner(this);
            break;
        }
        case cmValueChanged:
            // Only the grid's bar scrolls; the "D", "A", "S", "O" bars hold their positions.
            if (event.info != gridBar->track) return;
            grid->firstRow = static_cast<int16_t>(FirstRowFor(gridBar->track->value));
            DrawView(grid);
            break;
        case cmDismiss:
            // Nothing of the dialog is touched once it is closed.
            event.what = 0;
            CloseView(this);
            return;
        case cmColourPicked:
            // The grid writes CurrentAttribute and SecondAttribute in place.
            break;
        case cmToggleDoubleSided:
        case cmToggleSmooth:
        case cmToggleAbsColour:
        case cmToggleOutline:
            // XOR keeps the flag in step with its latch, since the constructor made the two agree.
            AppState.CurrentFlags = static_cast<uint8_t>(AppState.CurrentFlags ^ FlagOfToggle(command));
            break;
        case cmApplyColour:
        case cmApplyFlags:
        case cmApplyColourAndFlags:
            // The event is marked handled before the executor runs, and the dialog does nothing
            // more after the call.
            event.what = 0;
            ExecuteCommand(command, 0, view);
            return;
        default:
            return;
    }
    event.what = 0;
}
