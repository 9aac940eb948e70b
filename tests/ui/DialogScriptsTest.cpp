// End-to-end sessions on a demonstration screen, driven by headless scripts through the event
// loop: an input line edited with a selection, a file dialog walked into a subdirectory and back,
// a typed mask and a file picked by double click, the colour editor opened from the palette grid
// and cancelled, and a notice window scrolled and closed. A few reference pictures pin the looks.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/Disk.h"
#include "host/PngWriter.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"
#include "ui/ColourEditor.h"
#include "ui/FileDialog.h"
#include "ui/FileList.h"
#include "ui/FileUtils.h"
#include "ui/InputLine.h"
#include "ui/NoticeWindow.h"
#include "ui/PaletteGrid.h"
#include "ui/PatternBox.h"
#include "ui/ScrollBar.h"
#include "ui/TextViewer.h"

namespace {

namespace fs = std::filesystem;

// Plays whole sessions against a small screen and checks the state they end in. DemoScreen answers
// its buttons' commands by opening a file dialog or a notice window and stores the text of each
// dialog answer; the colour editor comes from its palette grid. DialogScriptsTest gives each test
// its own directory tree and makes it the current directory, because the dialog lists and moves
// that directory. Helpers turn views and list rows into script points, so most gestures follow the
// layout instead of fixed coordinates.
constexpr uint16_t kOpenFile = 0x400;
constexpr uint16_t kShowNotice = 0x401;
// This and kCancelled come back from the file dialog; the two above are sent by the buttons.
constexpr uint16_t kFileChosen = 0x402;
constexpr uint16_t kCancelled = 1065;

// The demonstration screen: a background, an input line, two buttons and a palette grid. The
// buttons open a file dialog and a notice window; the dialog's answers are recorded.
class DemoScreen : public Group {
  public:
    explicit DemoScreen(const Rect& r) : Group(r) {
        // The pattern covers the whole rectangle, so it goes in first and the controls inserted
        // later lie in front of it.
        Insert(*this, std::make_unique<PatternBox>(r.x1, r.y1, r.x2, r.y2, 8, 15, kCheckerPattern));
        input = Insert(*this, std::make_unique<InputLine>(20, 20, "", 20));
        Insert(*this, std::make_unique<TextButton>(240, 20, 60, 20, 4, 1, bkRelease, 1, kOpenFile, "Open"));
        Insert(*this, std::make_unique<TextButton>(310, 20, 60, 20, 4, 1, bkRelease, 1, kShowNotice, "Help"));
        grid = Insert(*this,
                      std::make_unique<PaletteGrid>(20, 440, 16, 16, 16, 1, &foreground, &background, this));
    }
    void HandleEvent(Event& event) override {
        // The children get the event first; the checks below look at what they left of it.
        Group::HandleEvent(event);
        if (event.what != evCommand) return;
        if (event.command == kOpenFile) {
            auto dialog =
                std::make_unique<FileDialog>(0, 0, kCancelled, kFileChosen, "Load object", "", "*.3d", this);
            // plCentre decides the position, not the 0, 0 given above. The cast holds because the
            // inserted view was just built as a FileDialog. Its name line takes the focus so that
            // keys go there at once.
            SelectView(
                static_cast<FileDialog*>(InsertChild(*this, std::move(dialog), plCentre, 50))->nameLine);
        } else if (event.command == kShowNotice) {
            InsertChild(
                *this,
                std::make_unique<NoticeWindow>(
                    120, 80, 520, 400, LoadTextFile(std::string(VORLIN_SOURCE_DIR) + "/data/register.txt")),
                plKeep, 51);
        } else if (event.command == kFileChosen || event.command == kCancelled) {
            // Commands whose info is not a FileDialog are not recorded. The text is kept as a
            // string of its own because the dialog closes after answering.
            if (const auto* d = dynamic_cast<const FileDialog*>(event.info)) answers.push_back(d->Text());
        }
    }
    template <class T>
    T* Find() const {
        // Looks at direct children, not deeper, and returns the first of type T. Tests also use
        // the nullptr result to check that a window has closed.
        for (View* v = First(); v != nullptr; v = v->Next())
            if (auto* t = dynamic_cast<T*>(v)) return t;
        return nullptr;
    }

    InputLine* input = nullptr;
    PaletteGrid* grid = nullptr;
    uint8_t foreground = 9;
    uint8_t background = 0;
    std::vector<std::string> answers;
};

class DialogScriptsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        saved = fs::current_path();
        // The process id and test name keep parallel runs apart; remove_all clears what an aborted
        // run of the same name may have left.
        base = fs::temp_directory_path() / ("vorlin_demo_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "models");
        fs::create_directories(base / "pictures");
        for (const char* n : {"cube.3d", "ship.3d", "readme.txt"}) std::ofstream(base / n) << "x";
        for (const char* n : {"wheel.3d", "tower.3d"}) std::ofstream(base / "models" / n) << "x";
        // Has to come before a dialog is opened, since the dialog lists the current directory.
        fs::current_path(base);
        screen = std::make_unique<DemoScreen>(R(0, 0, 639, 479));
        SetRoot(screen.get());
        DrawView(screen.get());
        // Rests the pointer on the background, right of the controls and of the windows the tests
        // open.
        Play("move 630 300\n");
    }
    void TearDown() override {
        // Leave the tree before deleting it, or the process would stand in a removed directory.
        fs::current_path(saved);
        fs::remove_all(base);
        ScreenTest::TearDown();
    }
    static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    static std::string Middle(const View* v) {
        return At((v->bounds.x1 + v->bounds.x2) / 2, (v->bounds.y1 + v->bounds.y2) / 2);
    }
    static std::string Row(const FileList* list, const std::string& name) {
        const ListBox* l = list->listBox;
        for (int i = 1; i <= l->count; ++i) {
            // Rows are 16 pixels high and top is the first visible entry: with top 1, entry 3 lies
            // at y1 + 2 * 16 + 12 = y1 + 44. Nothing here scrolls, so the entry must already be in
            // view.
            if (l->Entry(i) == name) return At(l->bounds.x1 + 30, l->bounds.y1 + (i - l->top) * 16 + 12);
        }
        ADD_FAILURE() << name << " is not listed";
        return At(0, 0);
    }
    static std::vector<std::string> Items(const FileList* list) {
        std::vector<std::string> names;
        // Entries are numbered from 1 to count, both included.
        for (int i = 1; i <= list->listBox->count; ++i) names.push_back(list->listBox->Entry(i));
        return names;
    }
    // The picture inside area against tests/data/dialogs/NAME.png: a missing reference is written
    // and fails; a different picture is written beside it as NAME-ACTUAL.png and fails.
    static void ExpectPicture(const std::string& name, const Rect& area) {
        // Both corners belong to the rectangle, hence the + 1: x from 100 to 400 is 301 pixels.
        const int width = area.x2 - area.x1 + 1, height = area.y2 - area.y1 + 1;
        const std::vector<uint8_t> crop =
            golden::CropRgb(host::headless::FramebufferRgb(false), ScreenWidth, area);
        EXPECT_TRUE(golden::MatchesReference(std::string(VORLIN_TEST_DATA_DIR) + "/dialogs/" + name + ".png",
                                             width, height, crop));
    }

    fs::path saved, base;
    std::unique_ptr<DemoScreen> screen;
};

TEST_F(DialogScriptsTest, TypeIntoTheInputLineSelectAndDelete) {
    // One Ctrl+Left goes from the end to the start of this text, not back one word. Six shifted
    // steps from there select "hello ", which Del removes.
    Play("click " + Middle(screen->input) +
         "\ntype hello wide world\nkey ctrl+left\nkey shift+right\nkey shift+right\nkey shift+right\n"
         "key shift+right\nkey shift+right\nkey shift+right\nkey del\n");
    EXPECT_EQ(screen->input->text, "wide world");
    // Select "wide " with the mouse (a point inside a character puts the caret after it, the
    // text area's left edge before the first) and type in its place in insert mode.
    const int tx = screen->input->bounds.x1 + InputLine::kMargin;
    const int y = screen->input->bounds.y1 + 10;
    // The drag ends on the last pixel of the fifth character, the space, so the caret lands after
    // "wide ".
    Play("drag " + At(tx, y) + " " + At(tx + TextOffset("wide world", 6) - 1, y) +
         "\nkey del\nkey ins\ntype new \n");
    // Ins matters: overwriting would put "new " over "worl" and leave "new d".
    EXPECT_EQ(screen->input->text, "new world");
    // The cursor counts from 1, so it is 5 after the four characters of "new ".
    EXPECT_EQ(screen->input->cursor, 5);
}

TEST_F(DialogScriptsTest, FileDialogIntoASubdirectoryAndBackWithDotDotThenAMaskAndAPick) {
    // Ends in a slash, so names are appended directly. It is kept because the double clicks below
    // move the process's current directory.
    const std::string top = CurrentDirectory();
    Play("click 270 30\n");
    auto* dialog = screen->Find<FileDialog>();
    ASSERT_NE(dialog, nullptr);
    // readme.txt is left out by the *.3d mask, while the directories are listed whatever the mask.
    EXPECT_EQ(Items(dialog->files), (std::vector<std::string>{"cube.3d", "ship.3d"}));
    EXPECT_EQ(Items(dialog->dirs), (std::vector<std::string>{".", "..", "models", "pictures"}));
    ExpectPicture("file-dialog", dialog->bounds);

    Play("doubleclick " + Row(dialog->dirs, "models") + "\n");
    EXPECT_EQ(dialog->Text(), top + "models/*.3d");
    EXPECT_EQ(Items(dialog->files), (std::vector<std::string>{"tower.3d", "wheel.3d"}));
    Play("doubleclick " + Row(dialog->dirs, "..") + "\n");
    EXPECT_EQ(CurrentDirectory(), top);
    EXPECT_EQ(dialog->Text(), top + "*.3d");
    EXPECT_EQ(Items(dialog->files), (std::vector<std::string>{"cube.3d", "ship.3d"}));

    // A new mask: Alt+N to the name line, then replace the extension.
    Play("key alt+n\nkey end\nkey backspace\nkey backspace\ntype txt\nkey enter\n");
    EXPECT_EQ(screen->Find<FileDialog>(), dialog) << "a mask keeps the dialog open";
    // Two backspaces took "3d" off "*.3d" but left the dot, so the line read "*.txt". A name with
    // a wildcard reloads the list instead of sending an answer.
    EXPECT_EQ(Items(dialog->files), (std::vector<std::string>{"readme.txt"}));

    Play("doubleclick " + Row(dialog->files, "readme.txt") + "\n");
    ASSERT_EQ(screen->answers.size(), 1u);
    EXPECT_EQ(screen->answers[0], top + "readme.txt") << "the name as the disk spells it";
    EXPECT_TRUE(host::FileExists(screen->answers[0]));
    EXPECT_EQ(screen->Find<FileDialog>(), nullptr) << "closed";
}

TEST_F(DialogScriptsTest, ColourEditorOpenedByDoubleClickAndCancelled) {
    // Saved before the editor opens, since its sliders write the live palette.
    uint8_t before[48];
    GetPalette(before);
    // One row of 16 cells from x = 20: entry 12 starts at 20 + 1 + 192 = 213, and 8 more gives its
    // middle, 221.
    const std::string cell = At(20 + 1 + 12 * 16 + 8, 450);
    Play("doubleclick " + cell + "\n");
    ColourEditor* editor = screen->grid->editor;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->current, 12);
    EXPECT_EQ(screen->foreground, 12);
    const Rect thumb = editor->sliders[2]->ThumbRect();
    // Sliders run from full at the top to 0 at the bottom, so pulling down to the editor's lower
    // edge takes blue to 0.
    Play("drag " + Middle(editor->sliders[2]) + " " + At((thumb.x1 + thumb.x2) / 2, editor->bounds.y2) +
         "\n");
    EXPECT_EQ(GetColour(12).blue, 0) << "the blue slider at its bottom";
    ExpectPicture("colour-editor", editor->bounds);
    Play("click " + At(editor->bounds.x2 - 40, editor->bounds.y2 - 20) + "\n");  // "Cancel"
    uint8_t after[48];
    GetPalette(after);
    EXPECT_TRUE(std::equal(before, before + 48, after));
    EXPECT_EQ(screen->grid->editor, nullptr);
}

TEST_F(DialogScriptsTest, NoticeWindowScrolledAndClosed) {
    Play("click 340 30\n");
    auto* notice = screen->Find<NoticeWindow>();
    ASSERT_NE(notice, nullptr);
    ExpectPicture("notice-window", notice->bounds);
    // With a maximum of 0 nothing could scroll and the checks below would be meaningless, so the
    // test stops here.
    ASSERT_GT(notice->vBar->track->max, 0) << "the text is taller than the viewer";
    // Hold the down arrow, then drag the thumb back to the top.
    Play("move " + Middle(notice->vBar->forwardArrow) + "\npress\nwait 300\nrelease\n");
    // The viewer and the track each hold the position, so a scroll has to update both.
    EXPECT_EQ(notice->viewer->scrollY, notice->vBar->track->value);
    EXPECT_GT(notice->viewer->scrollY, 0);
    const Rect thumb = notice->vBar->track->ThumbRect();
    Play("drag " + At((thumb.x1 + thumb.x2) / 2, (thumb.y1 + thumb.y2) / 2) + " " +
         At((thumb.x1 + thumb.x2) / 2, 0) + "\n");
    EXPECT_EQ(notice->viewer->scrollY, 0);
    // firstChar points into the text and has to return to its start together with scrollY.
    EXPECT_EQ(notice->viewer->firstChar, notice->viewer->text);
    Play("click " + Middle(notice->okButton) + "\n");
    EXPECT_EQ(screen->Find<NoticeWindow>(), nullptr);
}

}  // namespace
