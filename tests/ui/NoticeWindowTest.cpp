// Notice window: the layout and scroll ranges, scrolling by its bars and keys, and "OK".
#include <cstring>

#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"
#include "ui/NoticeWindow.h"
#include "ui/ScrollBar.h"
#include "ui/TextViewer.h"

namespace {

// Gives the window a heap buffer it can take over. The extra byte carries the terminating zero
// along.
std::unique_ptr<char[]> Copy(const std::string& text) {
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
    return buffer;
}

// Builds n numbered lines that each begin with "^CM" and end with a carriage return. The fixed
// beginning lets a test recognise the start of a line.
std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "^CMline " + std::to_string(i) + " of a long text\r";
    return text;
}

// The root has no child but the window under test, so a null `root->First()` means that the window
// has closed.
class NoticeWindowTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
    }
    // Hands the text over to the window and the window to the root. The returned pointer is good
    // only until the window closes. `plKeep` leaves the window at the coordinates given, which are
    // its corners and not a size.
    NoticeWindow* Open(std::unique_ptr<char[]> text) {
        auto* w = static_cast<NoticeWindow*>(InsertChild(
            *root, std::make_unique<NoticeWindow>(100, 50, 500, 400, std::move(text)), plKeep, 7));
        return w;
    }
    std::unique_ptr<CommandLog> root;
};

TEST_F(NoticeWindowTest, LaysOutTheViewerBarsAndButton) {
    NoticeWindow* w = Open(Copy(Lines(40)));
    EXPECT_EQ(w->viewer->bounds, R(105, 55, 475, 351));
    EXPECT_EQ(w->vBar->bounds, R(480, 59, 495, 371));
    EXPECT_EQ(w->hBar->bounds, R(105, 356, 478, 371));
    EXPECT_EQ(w->okButton->bounds, R(455, 375, 495, 395));
    // The viewer and the bar share one track, so there is a single scroll value and nothing to
    // keep in step.
    EXPECT_EQ(w->viewer->vTrack, w->vBar->track);
    // 40 lines + 3 of 16 pixels, less the viewer's height.
    EXPECT_EQ(w->vBar->track->max, 16 * 43 - 1 - (351 - 55));
    EXPECT_EQ(Pixel(110, 60), 5) << "the viewer's interior";
}

TEST_F(NoticeWindowTest, TextShorterThanTheViewerCollapsesBothRangesToZero) {
    // By the sum of the layout test one line gives 16 * 4 - 1 - 296 = -233, and a negative end
    // must become the range 0..0.
    NoticeWindow* w = Open(Copy("short\r"));
    EXPECT_EQ(w->vBar->track->min, 0);
    EXPECT_EQ(w->vBar->track->max, 0);
    EXPECT_EQ(w->hBar->track->max, 0);
}

TEST_F(NoticeWindowTest, DraggingTheVerticalThumbScrollsInLineStepsWithTheRestInLineY) {
    NoticeWindow* w = Open(Copy(Lines(200)));
    const Rect thumb = w->vBar->track->ThumbRect();
    const int x = (thumb.x1 + thumb.x2) / 2, y = (thumb.y1 + thumb.y2) / 2;
    Play("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " " +
         std::to_string(y + 61) + "\n");
    TextViewer* v = w->viewer;
    // More than one line has to be scrolled away, or there would be no skipping to look at.
    ASSERT_GT(v->scrollY, 16);
    EXPECT_EQ(v->scrollY, w->vBar->track->value);
    // `lineY` is the screen row of the first line drawn. With the viewer's top at 55 and a scroll
    // of 100 the text would start at -45, and skipping whole lines moves that up in steps of 16,
    // for example to 35 or 51. Both lie in the span the next two checks allow.
    EXPECT_EQ((v->bounds.y1 - v->scrollY - v->lineY) % 16, 0) << "whole lines are skipped";
    EXPECT_LE(v->lineY, v->bounds.y1);
    EXPECT_GT(v->lineY, v->bounds.y1 - 32);
    // Drawing after the skip starts in colour 1 even though every line sets colour 12 first.
    EXPECT_EQ(std::string(v->firstChar, 3), "^CM");
}

TEST_F(NoticeWindowTest, PageDownAndHomeScrollToTheEndsWhileTheWindowHasTheFocus) {
    NoticeWindow* w = Open(Copy(Lines(100)));
    // The focus is on the button, so the keys have to reach the viewer through the window. Page
    // Down goes straight to the end of the range, not one page on.
    SelectView(w->okButton);
    Play("key pgdn\n");
    EXPECT_EQ(w->viewer->scrollY, w->vBar->track->max);
    Play("key home\n");
    EXPECT_EQ(w->viewer->scrollY, 0);
    EXPECT_EQ(w->vBar->track->value, 0);
}

TEST_F(NoticeWindowTest, OkClosesTheWindowAndReleasesItsText) {
    NoticeWindow* w = Open(Copy(Lines(3)));
    // Copied before the click, since the window and its button are gone after it.
    const Rect ok = w->okButton->bounds;
    Play("click " + std::to_string(ok.x1 + 10) + " " + std::to_string(ok.y1 + 10) + "\n");
    EXPECT_EQ(root->First(), nullptr) << "the window is gone";
}

TEST_F(NoticeWindowTest, WindowShowingABorrowedTextLeavesItAlone) {
    const std::string text = Lines(5);
    // The plain pointer selects the borrowing constructor, so `text` has to outlive the window.
    auto* w = static_cast<NoticeWindow*>(
        InsertChild(*root, std::make_unique<NoticeWindow>(100, 50, 500, 400, text.c_str()), plCentre, 7));
    EXPECT_FALSE(w->ownsText);
    // Compares addresses: the viewer reads the caller's characters and not a copy.
    EXPECT_EQ(w->viewer->text, text.c_str());
    SendCommand(cmCloseNotice, w, w->okButton, w->okButton);
    EXPECT_EQ(root->First(), nullptr);
    EXPECT_EQ(text, Lines(5));
}

TEST_F(NoticeWindowTest, CentredWindowKeepsItsViewerAtTheTopOfTheText) {
    auto* w = static_cast<NoticeWindow*>(
        InsertChild(*root,
                    std::make_unique<NoticeWindow>(
                        0, 0, 400, 350, LoadTextFile(std::string(VORLIN_SOURCE_DIR) + "/data/register.txt")),
                    plCentre, 7));
    // The window is built at the origin and moved when inserted: (639 - 400) / 2 = 119. `lineY` is
    // a screen row, so it has to move along with the viewer.
    EXPECT_EQ(w->bounds.x1, 119);
    EXPECT_EQ(w->viewer->lineY, w->viewer->bounds.y1) << "moved with its window";
    EXPECT_EQ(w->viewer->firstChar, w->viewer->text);
}

}  // namespace
