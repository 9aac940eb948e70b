// Message and confirmation boxes: placement, focus, answering by mouse and keys, one box per
// id, dragging by the title, the warning picture and their look.
#include "gfx/Picture.h"
#include "records/ImageBuffer.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/PatternBox.h"
#include "ui/StaticText.h"

namespace {

const char* kQuestion = "The object has been changed. Save it first?";

// Two nested logs stand in for a program's window: `root` covers the screen, `area` lies inside it
// from row 20 down. `ShowMessage` gets `area` as the owner, so the answers of a box collect in
// `area->commands` and open boxes are found through `area->First()`.
class MessageBoxTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        // The owner starts at row 20 rather than 0, so a position reckoned from the screen's top
        // instead of the owner's would fail the tests.
        area = Insert(*root, std::make_unique<CommandLog>(R(0, 20, 639, 479)));
        // The background child repaints what a closed box covered.
        Insert(*area, std::make_unique<PatternBox>(0, 20, 639, 479, 8, 15, kCheckerPattern));
        // The tree is complete before it is drawn, which puts the checkerboard on the screen
        // before a test opens its box.
        SetRoot(root.get());
        DrawView(root.get());
    }
    void TearDown() override {
        // The picture belongs to a local of the test body and is already freed here, so the global
        // pointer is cleared before anything else can draw through it.
        WarningPicture = nullptr;
        ScreenTest::TearDown();
    }
    // Gives the middle of a view as "x y", the form in which the mouse lines of a `Play` script
    // take a point.
    static std::string Centre(const View* v) {
        return std::to_string(v->bounds.x1 + HalfWidth(v->bounds)) + " " +
               std::to_string(v->bounds.y1 + HalfHeight(v->bounds));
    }

    std::unique_ptr<CommandLog> root;
    // Points into the tree that `root` owns, so it is valid only as long as `root` is.
    CommandLog* area = nullptr;
};

TEST_F(MessageBoxTest, ConfirmationBoxIsCentredSizedByItsTextAndFocusesOk) {
    MessageBox* box = ShowMessage(1065, 1200, kQuestion, 5, *area);
    ASSERT_NE(box, nullptr);
    // The height is measured rather than written down, so the test holds for another font or
    // wording. The box adds 90 rows to it: a text of 32 rows would give a box of 122.
    const int h = WrappedHeight(200, kQuestion);
    EXPECT_EQ(Width(box->bounds), 200);
    EXPECT_EQ(Height(box->bounds), h + 90);
    // The 0 is the owner's left edge and 100 is half the box's width. The next line has the
    // owner's top, 20, in the same place.
    EXPECT_EQ(box->bounds.x1, 0 + HalfWidth(area->bounds) - 100);
    EXPECT_EQ(box->bounds.y1, 20 + HalfHeight(area->bounds) - HalfHeight(box->bounds));
    EXPECT_EQ(FocusedView, box->okButton);
    EXPECT_EQ(box->okButton->bounds.x1, box->bounds.x1 + 30);
    EXPECT_EQ(box->cancelButton->bounds.x1, box->bounds.x2 - 90);
    EXPECT_EQ(box->okButton->bounds.y1, box->bounds.y2 - 30);
    EXPECT_TRUE(box->options & ofTabStop);
    EXPECT_EQ(area->First(), box);
}

TEST_F(MessageBoxTest, InfoBoxHasOneCentredOk) {
    // A cancel command of 0 asks for a box without "Cancel". The single button is centred: 100 is
    // half the box's width and 30 half the button's.
    MessageBox* box = ShowMessage(0, 1201, "Done.", 6, *area);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cancelButton, nullptr);
    EXPECT_EQ(box->okButton->bounds.x1, box->bounds.x1 + 100 - 30);
    EXPECT_FALSE(box->options & ofTabStop);
    EXPECT_TRUE(box->options & ofAllKeys);
}

TEST_F(MessageBoxTest, CancelSendsItsCommandAndTheBoxDisappears) {
    MessageBox* box = ShowMessage(1065, 1200, kQuestion, 5, *area);
    // The click takes the box away, so its rectangle and the button's position are copied first
    // and `box` is not used afterwards.
    const Rect covered = box->bounds;
    const std::string cancelAt = Centre(box->cancelButton);
    Play("click " + cancelAt + "\n");
    EXPECT_EQ(area->commands, std::vector<uint16_t>{1065});
    // `First()` is not null here, because the pattern box stays in the group.
    EXPECT_NE(area->First()->id, 5) << "the box has left the group";
    EXPECT_EQ(FocusedView, root.get());
    // Repainted by the background behind it: the checkerboard at the box's middle.
    const int x = covered.x1 + 100, y = covered.y1 + 50;
    EXPECT_TRUE(Pixel(x, y) == 8 || Pixel(x, y) == 15);
    EXPECT_TRUE(Pixel(x + 1, y) == 8 || Pixel(x + 1, y) == 15);
    // Either colour alone could be a plain surface. Two neighbours that differ show the pattern
    // itself.
    EXPECT_NE(Pixel(x, y), Pixel(x + 1, y));
}

TEST_F(MessageBoxTest, KeysAnswerEnterForOkAndHotLettersForEither) {
    struct Case {
        const char* keys;
        uint16_t answer;
    } cases[] = {
        {"key enter\n", 1200},          {"key o\n", 1200}, {"key alt+c\n", 1065}, {"key c\n", 1065},
        {"key tab\nkey enter\n", 1065},  // Tab moves the focus to "Cancel"
    };
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so it is emptied before each one. The id 5 can be
        // used again because the answer to the previous case removed its box.
        area->commands.clear();
        ShowMessage(1065, 1200, kQuestion, 5, *area);
        Play(c.keys);
        EXPECT_EQ(area->commands, std::vector<uint16_t>{c.answer}) << c.keys;
        EXPECT_NE(area->First()->id, 5) << c.keys;
    }
}

TEST_F(MessageBoxTest, AskingTwiceWithTheSameIdLeavesOneBoxBroughtToTheFront) {
    MessageBox* first = ShowMessage(1065, 1200, kQuestion, 5, *area);
    // A second box with another id goes in front of the first. Without it the first would be in
    // front already, and the check after the repeated call would prove nothing.
    ShowMessage(0, 1201, "Something else", 9, *area);
    MessageBox* again = ShowMessage(1065, 1200, kQuestion, 5, *area);
    EXPECT_EQ(again, first);
    EXPECT_EQ(area->First(), first);
    int boxes = 0;
    // The returned pointer alone would not reveal a second box, so the boxes with the id are
    // counted among the owner's children.
    for (View* v = area->First(); v != nullptr; v = v->Next()) boxes += v->id == 5;
    EXPECT_EQ(boxes, 1);
}

TEST_F(MessageBoxTest, DraggingTheTitleMovesTheBoxWithinItsOwner) {
    MessageBox* box = ShowMessage(1065, 1200, kQuestion, 5, *area);
    const Rect start = box->bounds;
    // The title is gripped 100 columns and 10 rows from the box's corner. Letting go at (60, 40)
    // from that same corner moves the box by -40 and +30.
    const std::string titleAt = std::to_string(start.x1 + 100) + " " + std::to_string(start.y1 + 10);
    Play("drag " + titleAt + " " + std::to_string(start.x1 + 60) + " " + std::to_string(start.y1 + 40) +
         "\n");
    EXPECT_EQ(box->bounds.x1, start.x1 - 40);
    EXPECT_EQ(box->bounds.y1, start.y1 + 30);
    // The pointer cannot leave the owner: dragging far up stops at the owner's top row.
    Play("drag " + std::to_string(box->bounds.x1 + 100) + " " + std::to_string(box->bounds.y1 + 10) +
         " 300 0\n");
    // The grip is 10 rows below the box's top edge. With the pointer held at row 20 the box's top
    // comes to row 10, so the box itself may stick out above its owner.
    EXPECT_EQ(box->bounds.y1, 20 - 10);
    EXPECT_TRUE(area->commands.empty());
}

TEST_F(MessageBoxTest, WarningPictureIsDrawnWhenLoaded) {
    MessageBox* box = ShowMessage(1065, 1200, kQuestion, 5, *area);
    // Corner of the 24 by 24 square that is read twice, before and after the picture is set, and
    // compared.
    const int px = box->bounds.x1 + 8, py = box->bounds.y1 + 40;
    std::vector<uint8_t> without;
    for (int y = py; y < py + 24; ++y) {
        for (int x = px; x < px + 24; ++x) without.push_back(Pixel(x, y));
    }
    // `WarningPicture` only borrows the picture, so this owner has to live until the last drawing
    // of the test.
    std::unique_ptr<ImageBuffer> picture =
        LoadPicture(std::string(VORLIN_SOURCE_DIR) + "/data/warn.pcx", kWarningPictureMode);
    ASSERT_NE(picture, nullptr);
    WarningPicture = picture.get();
    // The box was drawn while there was no picture, and setting the pointer changes nothing on the
    // screen until the box is drawn again.
    DrawView(box);
    std::vector<uint8_t> with;
    for (int y = py; y < py + 24; ++y) {
        for (int x = px; x < px + 24; ++x) with.push_back(Pixel(x, y));
    }
    EXPECT_NE(with, without);
    // Shows that the first reading was bare panel, so the difference found above comes from the
    // picture and not from something that was there before.
    for (uint8_t c : without) EXPECT_EQ(c, 4) << "without a picture the panel shows there";
}

TEST_F(MessageBoxTest, LookOfAConfirmationBox) {
    MessageBox* box = ShowMessage(1065, 1200, kQuestion, 5, *area);
    ExpectPictureMatches("confirm_box", box->bounds);
}

}  // namespace
