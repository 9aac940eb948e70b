/*
 * Prepares and runs scripted headless sessions of the program. Helpers build script text and work
 * out click positions from the program's own layout code, so a script follows the layout when it
 * moves. ScriptRun stores the script and describes the process, and RunScript hands that
 * description straight to RunProgram.
 */
#include "tests/support/HeadlessSession.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/MainLayout.h"
#include "app/MainMenus.h"
#include "app/Screen.h"
#include "records/UiFont.h"

namespace headless_session {

std::string Point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    return script;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Rect CentredInViewArea(const Rect& size) {
    const Rect area = ComputeMainLayout(kScreenWidth, kScreenHeight).viewArea;
    Rect r = size;
    // Each half is taken on its own before subtracting; halving the difference instead could round
    // differently.
    MoveTo(r, area.x1 + HalfWidth(area) - HalfWidth(size), area.y1 + HalfHeight(area) - HalfHeight(size));
    return r;
}

Rect CentredInViewArea(int width, int height) {
    // The size becomes the second corner, with the first at 0, 0. Both values must fit in 16 bits.
    return CentredInViewArea(Rect{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
}

std::string StartUpNoticeOk() {
    const Rect notice = CentredInViewArea(500, 390);
    // The button's corner is 45 in and 25 up; adding 20 and 10 moves the click inside it, to 25
    // left of the notice's right edge and 15 above its bottom.
    return Point(notice.x2 - 45 + 20, notice.y2 - 25 + 10);
}

std::string CloseStartUpNotice() {
    // The first wait gives the notice time to appear before the click, the second gives it time to
    // close before later lines run.
    return Lines({"wait 200", "click " + StartUpNoticeOk(), "wait 100"});
}

std::string FreshDirectory(const std::string& name) {
    const std::string dir = ::testing::TempDir() + "vorlin-" + name + "-" + std::to_string(getpid());
    // Clears leftovers from an earlier process with the same id. A second call with the same name
    // in one process also deletes the first call's files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bool LoadInterfaceFontAndMenus() {
    ResetUiFont();
    // The font comes first, and a failed load returns before the key caps and menus are set up.
    if (!LoadUiFont(SourceDataDir() + "/sansf16b.fnt")) return false;
    AddKeyCaps();
    InitMainMenus();
    return true;
}

std::string SourceDataDir() {
    return std::string(VORLIN_SOURCE_DIR) + "/data";
}

testing_support::ProgramRun ScriptRun(const std::string& dir, const std::string& script,
                                      const std::string& program, const std::vector<std::string>& arguments,
                                      const std::string& dataDir) {
    const std::string scriptPath = dir + "/script.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the run starts. The directory must already exist, as opening the file does not create it.
    std::ofstream(scriptPath) << script;
    testing_support::ProgramRun run;
    run.program = program;
    run.arguments = arguments;
    run.workingDirectory = dir;
    run.environment = {{"VORLIN_HOST", "headless"},
                       {"VORLIN_SCRIPT", scriptPath},
                       {"VORLIN_FREE_MEMORY", "1000000"},
                       {"VORL_dir", dataDir},
                       {"KIVO_fontdir", dataDir + "/sansf16b.fnt"}};
    return run;
}

testing_support::ProgramResult RunScript(const std::string& dir, const std::string& script,
                                         const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& dataDir) {
    return testing_support::RunProgram(ScriptRun(dir, script, program, arguments, dataDir));
}

}  // namespace headless_session
