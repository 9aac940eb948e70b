// The main window's file commands: which dialog opens for which command and format, and what
// the dialogs' answers do (the file written, the font loaded, the questions and notices).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/Disk.h"
#include "model/Primitives.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/Button.h"
#include "ui/FileDialog.h"
#include "ui/InputLine.h"
#include "ui/MessageBox.h"

namespace {

// Fixture for tests that send commands to the main window and answer its dialogs directly. Each
// test gets an empty directory of its own, set as both the model and the font directory, so files
// written by one test can't change what another one finds.
class FileCommandsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The process id keeps test processes running at the same time apart. The closing slash
        // matters, because the tests append bare file names to this string and compare it with the
        // directories the program keeps.
        dir_ = ::testing::TempDir() + "vorlin-files-" + std::to_string(getpid()) + "/";
        // Leftovers of an aborted run under the same process id go first; a missing directory is
        // no error here.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        AppState.ModelDir = dir_;
        AppState.FontDir = dir_;
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // Null means that no view with this id is open, or that the view with this id is of another
    // class. The tests read null as "not open".
    FileDialog* Dialog(int16_t id) { return dynamic_cast<FileDialog*>(ChildWithId(Area(), id)); }
    MessageBox* Box(int16_t id) { return dynamic_cast<MessageBox*>(ChildWithId(Area(), id)); }

    // Types a name into the dialog and confirms it, as Enter in the name line does.
    void Choose(FileDialog& dialog, const std::string& path) {
        // Accepting can close the dialog, so the tests look a dialog up again by its id afterwards
        // and don't reuse the old pointer.
        DispatchScope scope;
        dialog.nameLine->SetText(path);
        dialog.Accept();
    }

    std::string dir_;
};

}  // namespace

TEST_F(FileCommandsTest, LoadOpensTheDialogOfTheFormatOrRefusesFormatsWithoutReader) {
    struct Case {
        uint16_t format;
        const char* mask;  // null: refused
    };
    // Two formats share the mask "*.OBJ", and "*.GL*" covers both .gltf and .glb names.
    const Case cases[] = {{kFormatNative, "*.3D"},     {kFormatRwx, "*.RWX"},  {kFormatObj, "*.OBJ"},
                          {kFormatGeo, "*.GEO"},       {kFormatGor, "*.GOR"},  {kFormatAscii, "*.ASC"},
                          {kFormatPov, nullptr},       {kFormatVrml, nullptr}, {kFormatPlg, nullptr},
                          {kFormatWavefront, "*.OBJ"}, {kFormatStl, "*.STL"},  {kFormatGltf, "*.GL*"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        AppState.CurrentFormat = c.format;
        Send(cmLoad);
        FileDialog* dialog = Dialog(kIdLoadDialog);
        if (c.mask == nullptr) {
            EXPECT_EQ(dialog, nullptr);
            MessageBox* notice = Box(kIdNotImplemented);
            ASSERT_NE(notice, nullptr);
            // Each round closes what it opened; otherwise the next lookup by id could find the
            // view of the round before.
            CloseView(notice);
        } else {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->mask, c.mask);
            EXPECT_EQ(dialog->okCommand, cmLoadChosen);
            EXPECT_EQ(dialog->cancelCommand, cmCancel);
            EXPECT_EQ(dialog->dir, dir_);
            CloseView(dialog);
        }
    }
}

TEST_F(FileCommandsTest, SaveWithoutANameAsksForOneAndThenSavesWithoutAsking) {
    ResetModelState();
    MakeBox(*AppState.Model, Real(0), Real(0), Real(0), Real(10), Real(10), Real(10), pfClosed);
    // Guards the test's premise: there is an object to save.
    ASSERT_GT(AppState.Model->VertexCount, 0);

    Send(cmSave);
    FileDialog* dialog = Dialog(kIdSaveAsDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->okCommand, cmSaveAsChosen);
    EXPECT_EQ(dialog->mask, "*.3D");
    const std::string path = dir_ + "first.3d";
    Choose(*dialog, path);
    EXPECT_EQ(Dialog(kIdSaveAsDialog), nullptr);
    // The dialog hands on the name as typed; the host finds files whatever their case.
    const std::string name = AppState.Model->FileName;
    ASSERT_FALSE(name.empty());
    // The standard library's file calls need the name in its real case on a case-sensitive disk,
    // so the resolved path is used for them. An empty result means that no such file exists.
    const std::string saved = host::ResolveExistingPath(name);
    ASSERT_FALSE(saved.empty()) << name << " was not written";
    EXPECT_EQ(AppState.ModelDir, dir_);

    // The name stays set: the next Save writes at once.
    ASSERT_TRUE(std::filesystem::remove(saved));
    Send(cmSave);
    EXPECT_EQ(Dialog(kIdSaveAsDialog), nullptr);
    EXPECT_TRUE(host::FileExists(name));

    // Save as onto an existing file asks first; "Ok" saves.
    Send(cmSaveAs);
    dialog = Dialog(kIdSaveAsDialog);
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, saved);
    MessageBox* question = Box(kIdOverwriteQuestion);
    ASSERT_NE(question, nullptr);
    // Its "Ok" saves under the name and in the format chosen in the dialog.
    EXPECT_EQ(question->okCommand, cmOverwriteConfirmed);
    // Removed once more while the question is open, so only the click on "Ok" can bring the file
    // back.
    ASSERT_TRUE(std::filesystem::remove(host::ResolveExistingPath(saved)));
    const Rect ok = question->okButton->bounds;
    // Ten pixels in from the button's top left corner: a button at 100, 200 is clicked at 110,
    // 210.
    Play("click " + std::to_string(ok.x1 + 10) + " " + std::to_string(ok.y1 + 10));
    EXPECT_TRUE(host::FileExists(saved));
}

TEST_F(FileCommandsTest, GltfChosenInTheFormatListSavesAndLoadsThroughTheDialogs) {
    ResetModelState();
    MakeBox(*AppState.Model, Real(0), Real(0), Real(0), Real(10), Real(10), Real(10), pfClosed);
    // The format's constant is itself sent as a command, and the mask of the next dialog follows
    // from it.
    Send(kFormatGltf);
    Send(cmSaveAs);
    FileDialog* dialog = Dialog(kIdSaveAsDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mask, "*.GL*");
    // The dialog hands the name on in capitals: ".GLTF" still makes the text form.
    Choose(*dialog, dir_ + "cube.gltf");
    const std::string saved = host::ResolveExistingPath(AppState.Model->FileName);
    ASSERT_FALSE(saved.empty()) << AppState.Model->FileName << " was not written";
    std::ifstream in(saved, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // without scanning the text.
    EXPECT_EQ(text.rfind("{\"asset\"", 0), 0u) << "a JSON text";
    // The binary data sits inside the text as a data URI, so the one file holds the whole object.
    EXPECT_NE(text.find("data:application/octet-stream;base64,"), std::string::npos);

    // Emptying the counts makes sure that the numbers checked below come from the file.
    AppState.Model->VertexCount = 0;
    AppState.Model->JoinCount = 0;
    AppState.Model->PolygonCount = 0;
    Send(cmLoad);
    dialog = Dialog(kIdLoadDialog);
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, saved);
    // The box's 8 corners stay shared. glTF holds triangles, so its 6 square sides come back as
    // 12, and each side's diagonal joins the 12 edges: 12 + 6 = 18.
    EXPECT_EQ(AppState.Model->VertexCount, 8);
    EXPECT_EQ(AppState.Model->PolygonCount, 12);
    EXPECT_EQ(AppState.Model->JoinCount, 18);
}

TEST_F(FileCommandsTest, LoadAndAppendOfAMissingFileSayTheFileWasNotFound) {
    for (uint16_t command : {cmLoad, cmAppend}) {
        SCOPED_TRACE(command);
        Send(command);
        const int16_t id = command == cmLoad ? kIdLoadDialog : kIdAppendDialog;
        FileDialog* dialog = Dialog(id);
        ASSERT_NE(dialog, nullptr);
        // Both list the files of the chosen format ("3d").
        EXPECT_EQ(dialog->mask, "*.3D");
        Choose(*dialog, dir_ + "nothing.3d");
        MessageBox* notice = Box(kIdFileNotFound);
        ASSERT_NE(notice, nullptr);
        // Append's notice has the same id, so Load's must be gone before the second round.
        CloseView(notice);
    }
}

TEST_F(FileCommandsTest, LoadFontLoadsTheStrokedFontAndGoesBackToTheTextTool) {
    // Set directly, not sent as a command, so the tool is current while no font is loaded and no
    // question is open.
    AppState.CurrentTool = ToolCommand(11);
    Send(cmLoadFont);
    FileDialog* dialog = Dialog(kIdFontDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mask, "*.chr");
    EXPECT_EQ(dialog->okCommand, cmFontChosen);
    // Drops the commands recorded so far; the exact comparison below then sees only what the
    // answer to the dialog sets off, in its order.
    window->commands.clear();
    // This font lies outside the test's directory, so the check of FontDir below shows that the
    // directory follows the chosen file.
    Choose(*dialog, std::string(VORLIN_SOURCE_DIR) + "/data/simp.chr");
    EXPECT_TRUE(AppState.StrokeFontLoaded);
    // The text tool is chosen again, now without the question.
    EXPECT_EQ(window->commands, (std::vector<uint16_t>{cmFontChosen, ToolCommand(11)}));
    EXPECT_EQ(Box(kIdFontNeeded), nullptr);
    EXPECT_EQ(AppState.FontDir, std::string(VORLIN_SOURCE_DIR) + "/data/");
}

TEST_F(FileCommandsTest, AFontFileThatIsNoFontIsAnErrorInFile) {
    const std::string bad = dir_ + "bad.chr";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // dialog's answer reads it.
    std::ofstream(bad) << "not a font";
    Send(cmLoadFont);
    FileDialog* dialog = Dialog(kIdFontDialog);
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, bad);
    EXPECT_FALSE(AppState.StrokeFontLoaded);
    // A file that exists but can't be read as a font gets a different box from a missing one,
    // which the second half checks.
    EXPECT_NE(Box(kIdFontError), nullptr);
    EXPECT_EQ(Box(kIdFileNotFound), nullptr);

    Send(cmLoadFont);
    dialog = Dialog(kIdFontDialog);
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, dir_ + "missing.chr");
    EXPECT_NE(Box(kIdFileNotFound), nullptr);
}

TEST_F(FileCommandsTest, SavePaletteOpensItsDialogButSavesNothing) {
    Send(cmSavePalette);
    // The palette dialog opens under the font dialog's id; the mask and the Ok command tell the
    // two apart.
    FileDialog* dialog = Dialog(kIdFontDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mask, "*.pal");
    EXPECT_EQ(dialog->okCommand, cmPaletteChosen);
    Choose(*dialog, dir_ + "colours.pal");
    EXPECT_FALSE(std::filesystem::exists(dir_ + "colours.pal"));
}
