// File dialog: layout and lists, typing a mask or a name, Enter on an unchanged line, moving
// through directories with the list (and ".." up), choosing by double click, the buttons, the
// Alt keys, long names and the names handed on as typed and in full.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/Disk.h"
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/Button.h"
#include "ui/FileDialog.h"
#include "ui/FileList.h"
#include "ui/FileUtils.h"
#include "ui/InputLine.h"

namespace {

namespace fs = std::filesystem;

// Exercises the file dialog on a real directory tree made for each test. Opener, the root view,
// copies the dialog's text as each answer arrives, so a test can examine it after the dialog has
// gone. Tests drive the dialog with scripts, or set the name line and call Accept directly. The
// current directory is shared state: entering a directory in the dialog moves the whole process,
// so Cwd() is read afresh and TearDown returns to the saved path. SplitPath is checked separately
// with a table.
constexpr uint16_t kOk = 0x400;
constexpr uint16_t kCancel = 1065;

// The view that opened the dialog: it records each answer with the dialog's text.
class Opener : public Group {
  public:
    using Group::Group;
    void HandleEvent(Event& event) override {
        Group::HandleEvent(event);
        if (event.what != evCommand) return;
        // The sender in info tells a dialog's answer from other commands; a null or different
        // sender is ignored.
        if (const auto* dialog = dynamic_cast<const FileDialog*>(event.info)) {
            answers.push_back({event.command, dialog->Text()});
        }
    }
    // Holds the text and not a dialog pointer, because an answer is followed by the dialog
    // closing.
    struct Answer {
        uint16_t command;
        std::string text;
    };
    std::vector<Answer> answers;
};

// The directory keeps its slash and the extension its dot, so the three parts joined give the path
// back. The exception is a last part of "." or "..", which counts as a directory and gains a
// slash. The last dot of the last part starts the extension: "archive.tar.gz" splits into
// "archive.tar" and ".gz", while the dot in "/a.b/c" stays in the directory.
TEST(SplitPath, DirectoryNameAndExtension) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/home/u/cube.3d", "/home/u/", "cube", ".3d"},
        {"/home/u/*.3d", "/home/u/", "*", ".3d"},
        {"cube", "", "cube", ""},
        {"/home/u/", "/home/u/", "", ""},
        {"/home/u/archive.tar.gz", "/home/u/", "archive.tar", ".gz"},
        {"/home/u/..", "/home/u/../", "", ""},
        {"sub/.", "sub/./", "", ""},
        {"/a.b/c", "/a.b/", "c", ""},
    };
    for (const Case& c : cases) {
        const PathParts p = SplitPath(c.path);
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

// The tree holds two .3d files and one .txt to tell masks apart, a directory with a file in it and
// an empty one. The dialog pointer is borrowed from root and is not cleared on closing, so after
// an answer tests look at root and its answers instead.
class FileDialogTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        saved = fs::current_path();
        base = fs::temp_directory_path() / ("vorlin_dialog_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "sub");
        fs::create_directories(base / "Zeta");
        for (const char* n : {"cube.3d", "Ball.3d", "notes.txt"}) std::ofstream(base / n) << "x";
        std::ofstream(base / "sub" / "inner.3d") << "x";
        // Must precede Open, which passes CurrentDirectory() to the dialog.
        fs::current_path(base);
        root = std::make_unique<Opener>(R(0, 0, 639, 479));
        SetRoot(root.get());
        // The pointer rests outside the dialog: moving over a list would give it the focus.
        PollAt(5, 470);
    }
    void TearDown() override {
        // The process has to leave the tree before the tree is deleted.
        fs::current_path(saved);
        fs::remove_all(base);
        ScreenTest::TearDown();
    }
    FileDialog* Open(const std::string& mask = "*.3d") {
        // plKeep leaves the dialog at 100, 80, which the layout and title drag tests count on.
        // Each call replaces the pointer, so the previous dialog should have closed by then.
        dialog = static_cast<FileDialog*>(
            InsertChild(*root,
                        std::make_unique<FileDialog>(100, 80, kCancel, kOk, "Load object", CurrentDirectory(),
                                                     mask, root.get()),
                        plKeep, 5));
        return dialog;
    }
    // With no child First() is null and would equal a dialog pointer that was never set, hence the
    // second condition.
    bool IsOpen() const { return root->First() == dialog && dialog != nullptr; }
    static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // The middle of item i's row in a file list.
    static std::string Row(const FileList* list, int i) {
        // With top 1, item 2 lies at y1 + 16 + 4 + 8 = y1 + 28: a margin of 4, then half of a
        // 16-pixel row. The item must be in view.
        const ListBox* l = list->listBox;
        return At(l->bounds.x1 + 30, l->bounds.y1 + (i - l->top) * 16 + 4 + 8);
    }
    // Items count from 1, so -1 cannot be mistaken for one.
    static int IndexOf(const FileList* list, const std::string& name) {
        for (int i = 1; i <= list->listBox->count; ++i)
            if (list->listBox->Entry(i) == name) return i;
        return -1;
    }
    // Asks the process each time, so the result changes once a dialog enters a directory; a test
    // that navigates keeps its starting path in a variable.
    std::string Cwd() const { return CurrentDirectory(); }

    fs::path saved, base;
    std::unique_ptr<Opener> root;
    FileDialog* dialog = nullptr;
};

TEST_F(FileDialogTest, LayoutListsAndNameLine) {
    Open();
    EXPECT_EQ(dialog->bounds, R(100, 80, 400, 332));
    // Child positions are absolute: the name line is 10 right of and 40 below the dialog's corner
    // at 100, 80.
    EXPECT_EQ(dialog->nameLine->bounds.x1, 110);
    EXPECT_EQ(dialog->nameLine->bounds.y1, 120);
    EXPECT_EQ(dialog->files->bounds, R(110, 164, 238, 281));
    EXPECT_EQ(dialog->dirs->bounds, R(250, 164, 378, 265));
    EXPECT_EQ(dialog->files->id, kFileListId);
    EXPECT_EQ(dialog->dirs->id, kDirListId);
    EXPECT_EQ(dialog->okButton->bounds.x1, 260);
    EXPECT_EQ(dialog->cancelButton->bounds.x1, 330);
    EXPECT_EQ(dialog->Text(), Cwd() + "*.3d");
    EXPECT_EQ(dialog->dir, Cwd());
    ASSERT_EQ(dialog->files->listBox->count, 2);
    EXPECT_EQ(dialog->files->listBox->Entry(1), "Ball.3d");
    EXPECT_EQ(dialog->files->listBox->Entry(2), "cube.3d");
    // The first two of the four are "." and "..". "Zeta" ahead of "sub" shows that capitals sort
    // before small letters.
    ASSERT_EQ(dialog->dirs->listBox->count, 4);
    EXPECT_EQ(dialog->dirs->listBox->Entry(3), "Zeta");
    EXPECT_EQ(dialog->dirs->listBox->Entry(4), "sub");
}

TEST_F(FileDialogTest, TypingAMaskReloadsTheFileListAndKeepsTheDialogOpen) {
    Open();
    SelectView(dialog->nameLine);
    EXPECT_EQ(FocusedView, dialog->nameLine);
    // Three backspaces take ".3d" away with its dot, so the new letters follow the star directly.
    // "*txt" still matches notes.txt.
    Play("key end\nkey backspace\nkey backspace\nkey backspace\ntype txt\n");
    EXPECT_EQ(dialog->Text(), Cwd() + "*txt");
    Play("key enter\n");
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(root->answers.empty());
    ASSERT_EQ(dialog->files->listBox->count, 1);
    EXPECT_EQ(dialog->files->listBox->Entry(1), "notes.txt");
    Play("key end\ntype q\nkey enter\n");  // "*.txtq" matches nothing
    EXPECT_EQ(dialog->files->listBox->count, 0);
    // Entry 0 is not an item: it holds the text shown in place of names when count is 0.
    EXPECT_EQ(dialog->files->listBox->Entry(0), "No files") << "shown after a reload";
}

// The line still holds the mask the list was loaded with, so there is neither a new mask to apply
// nor a name to send.
TEST_F(FileDialogTest, EnterOnAnUnchangedNameLineDoesNothing) {
    Open();
    SelectView(dialog->nameLine);
    Play("key enter\n");
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(root->answers.empty());
}

TEST_F(FileDialogTest, TypingAPlainNameSendsOkWithTheNameAsTyped) {
    Open();
    SelectView(dialog->nameLine);
    // Four shifted steps select "*.3d" and spare the directory before it. new.3d is not on the
    // disk, so the answer does not depend on the file existing.
    Play(
        "key end\nkey shift+left\nkey shift+left\nkey shift+left\nkey shift+left\nkey del\ntype new.3d\nkey "
        "enter\n");
    ASSERT_EQ(root->answers.size(), 1u);
    EXPECT_EQ(root->answers[0].command, kOk);
    EXPECT_EQ(root->answers[0].text, Cwd() + "new.3d");
    EXPECT_EQ(root->First(), nullptr) << "closed";
}

TEST_F(FileDialogTest, SelectingAFileShowsItAndDoubleClickChoosesIt) {
    Open();
    // Row 2 is cube.3d, as Ball.3d sorts before it. A single click just fills the name line; the
    // one answer counted below comes from the double click.
    Play("click " + Row(dialog->files, 2) + "\n");
    EXPECT_EQ(dialog->Text(), Cwd() + "cube.3d");
    Play("doubleclick " + Row(dialog->files, 2) + "\n");
    ASSERT_EQ(root->answers.size(), 1u);
    EXPECT_EQ(root->answers[0].text, Cwd() + "cube.3d");
    EXPECT_TRUE(host::FileExists(root->answers[0].text));
}

TEST_F(FileDialogTest, DoubleClickOnADirectoryEntersItAndDotDotGoesBack) {
    // Taken before navigating, because Cwd() gives a different path once the dialog has entered
    // sub.
    const std::string top = Cwd();
    Open();
    Play("doubleclick " + Row(dialog->dirs, IndexOf(dialog->dirs, "sub")) + "\n");
    EXPECT_EQ(Cwd(), top + "sub/");
    EXPECT_EQ(dialog->Text(), top + "sub/*.3d");
    ASSERT_EQ(dialog->files->listBox->count, 1);
    EXPECT_EQ(dialog->files->listBox->Entry(1), "inner.3d");
    EXPECT_EQ(dialog->dirs->listBox->count, 2) << "only . and ..";
    EXPECT_TRUE(IsOpen());
    Play("doubleclick " + Row(dialog->dirs, IndexOf(dialog->dirs, "..")) + "\n");
    EXPECT_EQ(Cwd(), top);
    EXPECT_EQ(dialog->Text(), top + "*.3d");
    EXPECT_EQ(dialog->files->listBox->count, 2);
    EXPECT_EQ(dialog->dirs->listBox->count, 4);
}

TEST_F(FileDialogTest, OkSendsTheNameLineUnchangedAndCancelSendsTheCancelCommand) {
    Open();
    SelectView(dialog->nameLine);
    Play("key end\ntype x\n");
    const Rect ok = dialog->okButton->bounds;
    Play("click " + At(ok.x1 + 20, ok.y1 + 10) + "\n");
    ASSERT_EQ(root->answers.size(), 1u);
    EXPECT_EQ(root->answers[0].command, kOk);
    // The text still contains a star, which Enter would take as a mask; the Ok button sends it as
    // it stands.
    EXPECT_EQ(root->answers[0].text, Cwd() + "*.3dx");
    // Ok closed the first dialog, so Cancel needs a new one. The answers add up, hence index 1
    // below.
    Open();
    const Rect cancel = dialog->cancelButton->bounds;
    Play("click " + At(cancel.x1 + 20, cancel.y1 + 10) + "\n");
    ASSERT_EQ(root->answers.size(), 2u);
    EXPECT_EQ(root->answers[1].command, kCancel);
    EXPECT_EQ(root->First(), nullptr);
}

TEST_F(FileDialogTest, AltKeysMoveTheFocus) {
    Open();
    SelectView(dialog->nameLine);
    // The keys work from wherever the focus is: this one is pressed in the name line, the next in
    // the file list and the last in the directory list.
    Play("key alt+f\n");
    EXPECT_EQ(FocusedView, dialog->files->listBox);
    Play("key alt+p\n");
    EXPECT_EQ(FocusedView, dialog->dirs->listBox);
    Play("key alt+n\n");
    EXPECT_EQ(FocusedView, dialog->nameLine);
    EXPECT_EQ(dialog->Text(), Cwd() + "*.3d") << "no letter was typed";
}

TEST_F(FileDialogTest, EnterInTheFileListChoosesTheSelectedFile) {
    Open();
    SelectView(dialog->files->listBox);
    // No row was clicked: the first entry, Ball.3d, is selected from the start.
    Play("key enter\n");
    ASSERT_EQ(root->answers.size(), 1u);
    EXPECT_EQ(root->answers[0].text, Cwd() + "Ball.3d");
}

TEST_F(FileDialogTest, ADirectoryAloneShowsTheMaskInIt) {
    Open();
    dialog->nameLine->SetText(Cwd() + "sub/");
    dialog->Accept();
    // Cwd() is called again after Accept, so this also expects the process to have stayed in the
    // starting directory although the lists now show sub.
    EXPECT_EQ(dialog->Text(), Cwd() + "sub/*.3d");
    EXPECT_EQ(dialog->files->listBox->count, 1);
    EXPECT_EQ(dialog->dirs->listBox->count, 2);
}

TEST_F(FileDialogTest, LongNamesAreChosenWhole) {
    // 183 characters in all. Comparing the length and looking the file up would both reveal a name
    // cut short on its way through the list, the name line or the answer.
    const std::string longName = std::string(180, 'l') + ".3d";
    std::ofstream(base / longName) << "x";
    Open();
    const int i = IndexOf(dialog->files, longName);
    ASSERT_GT(i, 0);
    Play("doubleclick " + Row(dialog->files, i) + "\n");
    ASSERT_EQ(root->answers.size(), 1u);
    EXPECT_EQ(root->answers[0].text.size(), Cwd().size() + longName.size());
    EXPECT_TRUE(host::FileExists(root->answers[0].text));
}

TEST_F(FileDialogTest, NamesAreHandedOnAsTypedAndInFull) {
    // The two names differ in case alone, so an answer with changed spelling would name the other
    // file.
    std::ofstream(base / "a.3d") << "lower";
    std::ofstream(base / "A.3D") << "upper";
    fs::create_directories(base / "Mixed");
    const struct {
        std::string typed;
        std::string handedOn;
    } cases[] = {
        {Cwd() + "a.3d", Cwd() + "a.3d"},
        {Cwd() + "A.3D", Cwd() + "A.3D"},
        {Cwd() + "Cube.3D", Cwd() + "Cube.3D"},  // the host finds cube.3d under this spelling
        {Cwd() + "Mixed/new.3d", Cwd() + "Mixed/new.3d"},
        // Without a directory the name is the current directory's, in full, because the
        // current directory moves with every dialog that navigates.
        {"fresh.3d", Cwd() + "fresh.3d"},
        {"Mixed/Inner.3d", Cwd() + "Mixed/Inner.3d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared each round so that index 0 is this case's answer. A new dialog is needed too,
        // because accepting a plain name closes the last one.
        root->answers.clear();
        Open();
        dialog->nameLine->SetText(c.typed);
        dialog->Accept();
        ASSERT_EQ(root->answers.size(), 1u);
        EXPECT_EQ(root->answers[0].text, c.handedOn);
    }
    // No file has this spelling; the lookup has to find cube.3d regardless of case.
    EXPECT_TRUE(host::FileExists(Cwd() + "Cube.3D"));
    // The Ok button hands on a bare name in full as well.
    root->answers.clear();
    Open();
    dialog->nameLine->SetText("bare.3d");
    const Rect ok = dialog->okButton->bounds;
    Play("click " + At(ok.x1 + 20, ok.y1 + 10) + "\n");
    ASSERT_EQ(root->answers.size(), 1u);
    EXPECT_EQ(root->answers[0].text, Cwd() + "bare.3d");
    // A bare name lands in the directory the dialog shows, not in the process's current one.
    root->answers.clear();
    dialog = static_cast<FileDialog*>(InsertChild(
        *root,
        std::make_unique<FileDialog>(100, 80, kCancel, kOk, "Save", Cwd() + "sub/", "*.3d", root.get()),
        plKeep, 5));
    // The process is still in the starting directory while the dialog shows sub/, so the two
    // possible results differ and the check below can tell them apart.
    dialog->nameLine->SetText("shown.3d");
    dialog->Accept();
    ASSERT_EQ(root->answers.size(), 1u);
    EXPECT_EQ(root->answers[0].text, Cwd() + "sub/shown.3d");
}

TEST_F(FileDialogTest, DraggingTheTitleMovesTheDialog) {
    Open();
    // The pointer moves by (30, 20), so 100, 80 becomes 130, 100 and the name line goes from x 110
    // to 140.
    Play("drag 250 90 280 110\n");
    EXPECT_EQ(dialog->bounds, R(130, 100, 430, 352));
    EXPECT_EQ(dialog->nameLine->bounds.x1, 140) << "the children move with it";
    EXPECT_TRUE(root->answers.empty());
}

}  // namespace
