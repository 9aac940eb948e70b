// End to end: Undo in the real programs, driven headless through the tools, keys and file dialogs
// as a user meets it. Two sequences that used to damage the object: a quad divide of a whole
// cube taken back with Ctrl+U, and Delete of an edge's two vertices taken back the same way. The
// object saved after Undo is the one saved before the command, byte for byte, the second Ctrl+U
// brings the change back, and the Front view shows what it showed before the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LiteNotice.h"
#include "app/MainLayout.h"
#include "tests/host/PngDecode.h"
#include "tests/support/HeadlessSession.h"
#include "ui/Button.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using namespace headless_session;
using testing_support::ProgramResult;

namespace {

// The vertex count in a native file's header.
int VerticesIn(const std::string& file) {
    return file.size() < 6 ? -1 : static_cast<uint8_t>(file[0]) | static_cast<uint8_t>(file[1]) << 8;
}

class UndoSession : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir_ = FreshDirectory(std::string("undo-") + GetParam());
        const Rect front = ComputeMainLayout(kScreenWidth, kScreenHeight).windows[vwFront].bounds;
        frontX_ = front.x1;
        frontY_ = front.y1;
        frontView_ = front;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    bool Lite() const { return std::string(GetParam()) == "vorlin-lite"; }

    // Closes the start-up notice (and vorlin-lite's own), then picks the Cube tool and drags a
    // cube in the Front view from (60, 50) to (130, 110) in the window.
    std::string StartWithACube() const {
        std::string script = CloseStartUpNotice();
        if (Lite()) {
            InfoBox liteBox(0, 0, 0, kLiteNotice);
            const Rect box = CentredInViewArea(liteBox.bounds);
            const Rect& ok = liteBox.okButton->bounds;
            script += "click " + Point(box.x1 + ok.x1 + 10, box.y1 + ok.y1 + 10) + "\nwait 100\n";
        }
        script += "click 50 58\nwait 100\n";
        script +=
            "drag " + Point(frontX_ + 60, frontY_ + 50) + " " + Point(frontX_ + 130, frontY_ + 110) + "\n";
        script += "wait 100\nclick 10 58\nwait 100\n";  // the Select tool
        return script;
    }

    // "Save as.." through its dialog: the name line's mask is replaced by the name.
    static std::string SaveAs(const std::string& name) {
        const Rect dialog = CentredInViewArea(Rect{0, 0, kFileDialogWidth, kFileDialogHeight});
        std::string script = "key alt+f3\nwait 100\nclick " + Point(dialog.x1 + 40, dialog.y1 + 50) + "\n";
        script += "key end\nkey shift+left\nkey shift+left\nkey shift+left\nkey shift+left\nkey del\n";
        script += "type " + name + ".3d\nkey enter\nwait 100\n";
        return script;
    }

    static std::string Leave() { return "key alt+f4\nwait 100\nkey enter\n"; }

    ProgramResult Run(const std::string& script) { return RunScript(dir_, script, GetParam()); }

    // A file the program saved, whatever the case the dialog gave its name.
    std::string Saved(const std::string& name) const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::string found = entry.path().filename().string();
            std::transform(found.begin(), found.end(), found.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (found == name + ".3d") return ReadText(entry.path().string());
        }
        ADD_FAILURE() << name << ".3d was not saved";
        return {};
    }

    // The Front view's window in a screenshot, as RGB rows.
    std::vector<uint8_t> FrontViewIn(const std::string& shot) const {
        png_test::Picture picture;
        std::string error;
        EXPECT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/" + shot), picture, error))
            << shot << ": " << error;
        std::vector<uint8_t> crop;
        if (picture.width != kScreenWidth || picture.height != kScreenHeight) return crop;
        const Rect& r = frontView_;
        for (int y = r.y1; y <= r.y2; ++y) {
            const auto row = picture.rgb.begin() + (static_cast<long>(y) * kScreenWidth + r.x1) * 3;
            crop.insert(crop.end(), row, row + (r.x2 - r.x1 + 1) * 3);
        }
        return crop;
    }

    std::string dir_;
    int frontX_ = 0, frontY_ = 0;
    Rect frontView_{};
};

}  // namespace

TEST_P(UndoSession, QuadDivideOfAWholeCubeIsTakenBackByCtrlUAndBroughtBackByTheNext) {
    const std::string script = StartWithACube() + "key j\nwait 100\n" + SaveAs("before") +
                               "shot before.png\n" + "key q\nwait 100\n" + SaveAs("after") +
                               "key ctrl+u\nwait 100\n" + SaveAs("undone") + "shot undone.png\n" +
                               "key ctrl+u\nwait 100\n" + SaveAs("redone") + Leave();
    const ProgramResult result = Run(script);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const std::string before = Saved("before"), after = Saved("after");
    EXPECT_EQ(VerticesIn(before), 8);
    EXPECT_GT(VerticesIn(after), 8) << "quad divide adds the edge and face midpoints";
    EXPECT_TRUE(Saved("undone") == before) << "Ctrl+U gives back the cube as it was";
    EXPECT_TRUE(Saved("redone") == after) << "the second Ctrl+U gives back the divided cube";
    const std::vector<uint8_t> shown = FrontViewIn("before.png");
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(FrontViewIn("undone.png") == shown) << "the Front view after Undo is the one before";
}

TEST_P(UndoSession, DeleteOfAnEdgesTwoVerticesIsTakenBackByCtrlU) {
    // In the Front view the cube's first corner hides the corner behind it: a box around it
    // selects both ends of one edge.
    const std::string select = "drag " + Point(frontX_ + 50, frontY_ + 40) + " " +
                               Point(frontX_ + 70, frontY_ + 60) + "\nwait 100\n";
    const std::string script = StartWithACube() + select + SaveAs("before") + "shot before.png\n" +
                               "key del\nwait 100\nkey enter\nwait 100\n" + SaveAs("deleted") +
                               "key ctrl+u\nwait 100\n" + SaveAs("undone") + "shot undone.png\n" + Leave();
    const ProgramResult result = Run(script);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const std::string before = Saved("before");
    EXPECT_EQ(VerticesIn(before), 8);
    EXPECT_EQ(VerticesIn(Saved("deleted")), 6) << "the edge's two vertices were deleted";
    EXPECT_TRUE(Saved("undone") == before) << "Ctrl+U gives back the cube as it was";
    const std::vector<uint8_t> shown = FrontViewIn("before.png");
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(FrontViewIn("undone.png") == shown) << "the Front view after Undo is the one before";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, UndoSession, ::testing::Values("vorlin", "vorlin-lite"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "vorlin" ? "Full" : "Lite";
                         });
