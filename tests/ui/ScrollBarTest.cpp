// Value controls: thumb geometry, partial repaints and notifications of the scroll track,
// dragging it, the scroll bar's and the spinner's steps and keys, the scroller's ranges.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/ScrollBar.h"
#include "ui/Scroller.h"
#include "ui/Spinner.h"

namespace {

// With R = max - min, a range below length - 15 gives a thumb of length - R at value - min. A
// larger one gives a thumb of 15 at (value - min) * (length - 15) / R, rounded down: 500 * 85 /
// 1000 = 42.5 becomes 42, and the thumb ends at 57.
TEST(ComputeThumb, SmallRangesMoveOnePixelPerUnitLargeOnesUseAFifteenPixelThumb) {
    struct Case {
        int length, min, max, value;
        int pos, end;
    } cases[] = {
        {100, 0, 40, 0, 0, 60},     // thumb L - R = 60
        {100, 0, 40, 10, 10, 70},   // one pixel per unit
        {100, 0, 40, 40, 40, 100},  // at the end
        {100, 0, 1000, 0, 0, 15},   // 15-pixel thumb
        {100, 0, 1000, 1000, 85, 100}, {100, 0, 1000, 500, 42, 57},
        {100, 5, 5, 5, 0, 100},     // no range: the thumb fills the track
        {100, -50, 50, 0, 42, 57},  // R = 100 >= L - 15
        {100, 0, 84, 84, 84, 100},  // R = 84 < 85: T = 16
    };
    for (const Case& c : cases) {
        ThumbGeometry g = ComputeThumb(c.length, c.min, c.max, c.value);
        EXPECT_EQ(g.thumbPos, c.pos) << c.length << " " << c.min << ".." << c.max << " = " << c.value;
        EXPECT_EQ(g.thumbEnd, c.end) << c.length << " " << c.min << ".." << c.max << " = " << c.value;
    }
}

// The range of 1000 is far larger than the 85 pixels the thumb can travel, so these tests work
// with the 15-pixel thumb. Value changes go up from the track through the bar to `root`, which
// logs them.
class ScrollBarTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
        // Horizontal: arrows of 15, a track 100 long from x = 116 to 216.
        bar = Insert(*root, std::make_unique<ScrollBar>(100, 200, 132, 15, 0, 1000, 0, true));
        DrawView(bar);
    }
    std::unique_ptr<CommandLog> root;
    ScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, LayoutTilesArrowsAndTrack) {
    // Each piece starts one pixel after the last one ends, while `Length()` is the difference of
    // the edges: 216 - 116 = 100.
    EXPECT_EQ(bar->backArrow->bounds, R(100, 200, 115, 215));
    EXPECT_EQ(bar->track->bounds, R(116, 200, 216, 215));
    EXPECT_EQ(bar->forwardArrow->bounds, R(217, 200, 232, 215));
    EXPECT_EQ(bar->Last(), bar->track);
    EXPECT_EQ(bar->track->Length(), 100);
    // This bar has no owner and is never drawn, so its layout must be complete after construction.
    ScrollBar vertical(300, 100, 15, 200, 0, 10, 0, false);
    EXPECT_EQ(vertical.backArrow->bounds, R(300, 100, 315, 115));
    EXPECT_EQ(vertical.track->bounds, R(300, 116, 315, 284));
    EXPECT_EQ(vertical.forwardArrow->bounds, R(300, 285, 315, 300));
}

TEST_F(ScrollBarTest, ValueChangeIsReportedOnceAndSettingTheSameValueIsSilent) {
    ScrollTrack* t = bar->track;
    // Both calls repeat the present state, so neither may send a command.
    t->SetValue(0);
    t->SetParams(0, 1000, 0);
    EXPECT_TRUE(root->commands.empty());
    t->SetValue(500);
    ASSERT_EQ(root->commands, std::vector<uint16_t>{cmValueChanged});
    EXPECT_EQ(root->infos[0], t);
    t->SetValue(2000);
    EXPECT_EQ(t->value, 1000) << "clamped";
    t->state |= sfSilent;
    t->SetValue(0);
    t->state &= ~sfSilent;
    // The two are for 500 and for the clamped 2000. The change made while silent adds none.
    EXPECT_EQ(root->commands.size(), 2u) << "muted while silent";
    t->SetParams(-40000, 40000, 0);
    EXPECT_EQ(t->min, -32768) << "held at the 16-bit ends";
    EXPECT_EQ(t->max, 32767);
    // An end below its start gives the range 0..0 and takes the value with it. It does not settle
    // on either of the given ends.
    t->SetParams(10, 5, 7);
    EXPECT_EQ(t->min, 0);
    EXPECT_EQ(t->max, 0);
    EXPECT_EQ(t->value, 0);
}

TEST_F(ScrollBarTest, SetParamsRepaintsOnlyTheOldAndNewThumb) {
    ScrollTrack* t = bar->track;
    // A mark on the groove beyond both thumbs survives the repaint.
    DrawColour = 9;
    // Column 210 lies outside both thumbs, so only a repaint of the whole groove would wipe the
    // mark out.
    Driver.PutPixel(210, 201);
    t->SetValue(300);  // thumb from 0..15 to 25..40
    EXPECT_EQ(Pixel(210, 201), 9);
    // 300 * 85 / 1000 rounds down to 25, so the new thumb covers columns 141 to 156. Column 118
    // lies in the old one, 116 to 131.
    EXPECT_EQ(Pixel(143, 204), 4) << "the new thumb's face";
    EXPECT_NE(Pixel(118, 204), 4) << "the old thumb is gone";
}

TEST_F(ScrollBarTest, DraggingTheThumbAcrossTheTravelCoversTheRange) {
    // The drag covers 208 - 123 = 85 pixels, the whole travel of a 15-pixel thumb on a track of
    // 100.
    Play("drag 123 207 208 207 17\n");
    EXPECT_EQ(bar->track->value, 1000);
    // The pointer is confined to the row and the span that keeps the thumb inside.
    Play("drag 208 207 10 300 5\n");
    EXPECT_EQ(bar->track->value, 0);
    int x, y;
    uint16_t buttons;
    host::MouseStateNow(x, y, buttons);
    // The thumb was gripped 7 pixels from its left edge. At value 0 that edge is at 116, so the
    // pointer stops at 123 although the script asked for 10.
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 207);
    int x1, y1, x2, y2;
    host::MouseRange(x1, y1, x2, y2);
    EXPECT_EQ(R(x1, y1, x2, y2), ScreenRect) << "the pointer is free again after the drag";
}

TEST_F(ScrollBarTest, ClickOnTheGrooveDoesNothing) {
    // At value 0 the thumb ends at column 131, so this point is on bare groove.
    Play("click 200 207\n");
    EXPECT_EQ(bar->track->value, 0);
    EXPECT_TRUE(root->commands.empty());
}

TEST_F(ScrollBarTest, ArrowsStepByOneOrByTenWithShift) {
    Play("click 225 207\n");
    EXPECT_EQ(bar->track->value, 1);
    // Shift has to be released again, or the click on the back arrow would also step by ten.
    Play("hold shift\nclick 225 207\nfree shift\n");
    EXPECT_EQ(bar->track->value, 11);
    Play("click 105 207\n");
    EXPECT_EQ(bar->track->value, 10);
}

TEST_F(ScrollBarTest, KeysAndSetValueCommand) {
    // The track takes keys only through the focus, so it is selected first.
    SelectView(bar->track);
    Play("key end\n");
    EXPECT_EQ(bar->track->value, 1000);
    Play("key ctrl+left\n");
    EXPECT_EQ(bar->track->value, 0);
    // The command goes to the bar, which has to pass the number on to its track.
    SendNumber(cmSetValue, bar, 321, nullptr);
    EXPECT_EQ(bar->track->value, 321);
}

TEST_F(ScrollBarTest, SpinnerStepsByOneEvenWithShift) {
    int16_t number = 5;
    Spinner* s = Insert(*root, std::make_unique<Spinner>(300, 300, 100, 20, 15, 0, 9, &number));
    DrawView(s);
    EXPECT_EQ(s->field->bounds, R(316, 300, 384, 320));
    // With steps of ten this click would run into the upper end and give 9. The result 6 shows
    // that Shift is ignored.
    Play("hold shift\nclick 393 310\nfree shift\n");
    EXPECT_EQ(number, 6);
    EXPECT_EQ(root->commands.back(), cmValueChanged);
    Play("click 305 310\nclick 305 310\n");
    EXPECT_EQ(number, 4);
    SelectView(s->field);
    // On a spinner the page keys go to the ends of the range, here 9 and 0.
    Play("key pageup\n");
    EXPECT_EQ(number, 9);
    Play("key pagedown\n");
    EXPECT_EQ(number, 0);
}

// A scroller whose contents are a rectangle of given limits.
class TestScroller : public Scroller {
  public:
    using Scroller::Scroller;
    // Paints nothing, since these tests look only at ranges and positions.
    void Draw() override { ++draws; }
    int draws = 0;
};

TEST_F(ScrollBarTest, ScrollerRangesFollowTheLimitsAndTheViewSize) {
    TestScroller scroller(R(0, 0, 999, 499));
    ScrollTrack h(0, 0, 100, 15, 0, 0, 0, true);
    ScrollTrack v(0, 0, 15, 100, 0, 0, 0, false);
    scroller.hTrack = &h;
    scroller.vTrack = &v;
    // The tracks are attached first, because the change of bounds is what works out their ranges.
    // The new view measures 199 by 99.
    scroller.ChangeBounds(R(10, 10, 209, 109));
    EXPECT_EQ(h.max, 999 - 199);
    EXPECT_EQ(v.max, 499 - 99);
    // Limits that do not start at 0 centre the scroll position in the view.
    scroller.SetLimits(R(-500, -300, 500, 300));
    // Here the position means the middle of the view, so each end draws in by half the view's
    // size: half of 199 is 99, giving -401 to 401.
    EXPECT_EQ(h.min, -500 + 99);
    EXPECT_EQ(h.max, 500 - 99);
    EXPECT_EQ(v.min, -300 + 49);
    EXPECT_EQ(scroller.scrollX, h.value);
    // Contents narrower than the view: the range 0..negative becomes 0..0.
    scroller.SetLimits(R(0, 0, 50, 50));
    // The plain rule would end the range at 50 - 199 = -149.
    EXPECT_EQ(h.min, 0);
    EXPECT_EQ(h.max, 0);
    EXPECT_EQ(scroller.scrollX, 0);
}

TEST_F(ScrollBarTest, ScrollerHomeGoesBackToTheStart) {
    TestScroller scroller(R(0, 0, 999, 499));
    ScrollTrack h(0, 0, 100, 15, 0, 0, 0, true);
    ScrollTrack v(0, 0, 15, 100, 0, 0, 0, false);
    scroller.hTrack = &h;
    scroller.vTrack = &v;
    scroller.ChangeBounds(R(10, 10, 209, 109));
    // Both targets lie within the ranges of 800 and 400, so they reach the tracks unclamped.
    scroller.ScrollTo(300, 200);
    EXPECT_EQ(h.value, 300);
    EXPECT_EQ(v.value, 200);
    Event home{evCommand, cmScrollHome};
    DispatchEvent(scroller, home);
    // A cleared `what` marks the event as handled.
    EXPECT_EQ(home.what, 0);
    EXPECT_EQ(h.value, 0);
    EXPECT_EQ(scroller.scrollX, 0);
    EXPECT_EQ(scroller.scrollY, 0);
}

}  // namespace

namespace {

class NumberFieldTest : public ScreenTest {};

TEST_F(NumberFieldTest, ShowsTheValueInAFilledFrameAndReportsOnlyChanges) {
    // The spinner's owner is a local log and not the root of the screen, so the report must follow
    // the chain of owners.
    CommandLog dialog(R(0, 0, 639, 479));
    int16_t number = 42;
    Spinner* s = Insert(dialog, std::make_unique<Spinner>(100, 100, 100, 20, 15, -5, 50, &number));
    DrawView(s->field);
    EXPECT_EQ(Pixel(s->field->bounds.x1, s->field->bounds.y1 + 5), 1) << "the frame's outline";
    bool digits = false;  // ink inside the frame, away from its edges
    // The field covers 116 to 184 by 100 to 120. The loops stay at least three pixels inside,
    // since the outline has the same colour 1 as the digits.
    for (int y = 103; y <= 117; ++y) {
        for (int x = 119; x <= 180; ++x) digits = digits || Pixel(x, y) == 1;
    }
    EXPECT_TRUE(digits);
    s->field->SetValue(42);
    EXPECT_TRUE(dialog.commands.empty()) << "unchanged";
    s->field->SetValue(99);
    EXPECT_EQ(number, 50) << "clamped into the range";
    // Exactly one command: setting 42 again sent nothing, and the clamped 99 counts as a single
    // change.
    EXPECT_EQ(dialog.commands, std::vector<uint16_t>{cmValueChanged});
    EXPECT_EQ(dialog.infos[0], s->field);
}

}  // namespace
