// Pictures out, files in, through the real program run headless: "Save Window" of a flat view's
// window menu writes the view's inner picture as a PNG, pixel for pixel what the screen showed;
// a file dropped on the window is loaded in the format of its extension (so Save as then writes
// that format), and an extension of no format gives the "not understood" notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/PngWriter.h"
#include "tests/host/PngDecode.h"
#include "tests/support/HeadlessSession.h"

using namespace headless_session;
using testing_support::BinDir;
using testing_support::ProgramResult;

namespace {

// The Front view's interior in the 640 x 480 modes: the picture Save Window writes.
constexpr int kFrontX = 66, kFrontY = 71, kFrontWidth = 265, kFrontHeight = 172;

// Closes the start-up notice, chooses the Cube tool and drags a cube in the Front view.
constexpr char kDrawACube[] = "click 572 441\nclick 48 57\ndrag 180 130 240 190 4\nwait 300\n";
// Clears the file dialog's name line, types the name and confirms it.
std::string ChooseName(const std::string& name) {
    return "click 303 186\nkey home\nkey shift+end\nkey del\ntype " + name + "\nkey enter\nwait 300\n";
}

class PicturesAndDrops : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = FreshDirectory("pictures"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    ProgramResult Run(const std::string& script, const std::string& mode = "v1") {
        return RunScript(dir_, script + "key alt+f4\nkey enter\n", "vorlin", {mode}, BinDir());
    }

    png_test::Picture Decode(const std::string& name) {
        png_test::Picture picture;
        std::string error;
        EXPECT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/" + name), picture, error))
            << name << ": " << error;
        return picture;
    }

    std::string dir_;
};

TEST_F(PicturesAndDrops, SaveWindowWritesTheViewsPictureInTheColoursOnScreen) {
    for (const char* mode : {"v1", "v3"}) {
        SCOPED_TRACE(mode);
        const ProgramResult result =
            Run(std::string(kDrawACube) + "shot screen.png\nclick 73 60\nclick 113 114\n" +
                    ChooseName("front.png") + "shot after.png\n",
                mode);
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        // The file dialog keeps the name as it was typed.
        const png_test::Picture saved = Decode("front.png");
        ASSERT_EQ(saved.width, kFrontWidth);
        ASSERT_EQ(saved.height, kFrontHeight);
        const png_test::Picture screen = Decode("screen.png");
        std::vector<uint8_t> region;
        for (int y = kFrontY; y < kFrontY + kFrontHeight; ++y) {
            const auto row = screen.rgb.begin() + (static_cast<long>(y) * kScreenWidth + kFrontX) * 3;
            region.insert(region.end(), row, row + kFrontWidth * 3);
        }
        EXPECT_TRUE(saved.rgb == region) << "the saved picture is not the view as the screen showed it";
        // No notice: the screen after saving is the screen before, the dialog gone.
        EXPECT_TRUE(Decode("after.png").rgb == screen.rgb);
        std::filesystem::remove(dir_ + "/front.png");
    }
}

TEST_F(PicturesAndDrops, ADroppedFileLoadsInTheFormatOfItsExtension) {
    // The program's OBJ: a title line, the vertex count and vertices, the polygon count and
    // polygons (attribute, corner count, then the corners from 1).
    std::ofstream(dir_ + "/triangle.obj")
        << "triangle\r\n3\r\n0 0 0\r\n40 0 0\r\n0 40 0\r\n1\r\n1 3 3 2 1\r\n";
    // After the drop the current format is OBJ: Save as writes the loaded triangle as OBJ.
    const ProgramResult result =
        Run("click 572 441\ndrop triangle.obj\nwait 300\nkey alt+f3\nwait 300\n" + ChooseName("copy.obj"));
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const std::vector<uint8_t> bytes = ReadBytes(dir_ + "/copy.obj");
    const std::string copy(bytes.begin(), bytes.end());
    // The counts lines of the written OBJ: three vertices, one polygon.
    EXPECT_NE(copy.find("\r\n3\r\n"), std::string::npos) << copy;
    EXPECT_NE(copy.find("\r\n1\r\n"), std::string::npos) << copy;
}

// A dropped file replaces the object as Load does, and Undo brings the old object back: the
// cube, saved after the Undo, has its eight vertices again (an OBJ save, the current format).
TEST_F(PicturesAndDrops, UndoAfterADropBringsTheOldObjectBack) {
    std::ofstream(dir_ + "/triangle.obj")
        << "triangle\r\n3\r\n0 0 0\r\n40 0 0\r\n0 40 0\r\n1\r\n1 3 3 2 1\r\n";
    const ProgramResult result = Run(
        std::string(kDrawACube) +
        "drop triangle.obj\nwait 300\nkey ctrl+u\nwait 300\nkey alt+f3\nwait 300\n" + ChooseName("back.obj"));
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const std::vector<uint8_t> bytes = ReadBytes(dir_ + "/back.obj");
    const std::string back(bytes.begin(), bytes.end());
    // The counts lines of the written OBJ: the cube's eight vertices and six polygons.
    EXPECT_NE(back.find("\r\n8\r\n"), std::string::npos) << back;
    EXPECT_NE(back.find("\r\n6\r\n"), std::string::npos) << back;
}

TEST_F(PicturesAndDrops, ADroppedFileOfNoFormatIsNotUnderstood) {
    std::ofstream(dir_ + "/notes.txt") << "v 0 0 0\n";
    const ProgramResult result = Run("click 572 441\nwait 300\ndrop notes.txt\nwait 300\nshot notice.png\n");
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    // The notice's box against the reference picture.
    const png_test::Picture notice = Decode("notice.png");
    constexpr int kX = 248, kY = 200, kWidth = 202, kHeight = 120;
    std::vector<uint8_t> crop;
    for (int y = kY; y < kY + kHeight; ++y) {
        const auto row = notice.rgb.begin() + (static_cast<long>(y) * kScreenWidth + kX) * 3;
        crop.insert(crop.end(), row, row + kWidth * 3);
    }
    const std::string reference = std::string(VORLIN_TEST_DATA_DIR) + "/app/drop_not_understood.png";
    const std::vector<uint8_t> expected = ReadBytes(reference);
    if (expected.empty()) {
        host::WritePngFile(reference, kWidth, kHeight, crop);
        FAIL() << "no reference picture yet; wrote " << reference;
    }
    if (expected != host::EncodePng(kWidth, kHeight, crop)) {
        host::WritePngFile(std::string(VORLIN_TEST_DATA_DIR) + "/app/drop_not_understood-ACTUAL.png", kWidth,
                           kHeight, crop);
        FAIL() << "the notice differs from " << reference;
    }
}

}  // namespace
