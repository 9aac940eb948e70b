// What the tests that drive the real program headless share: script lines, the places on its
// 640 x 480 screen that are found the way the program finds them, and one run of a script in a
// directory of its own with the headless environment.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "records/Rect.h"
#include "tests/support/RunProgram.h"

namespace headless_session {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// "x y", as the script's click, move and drag lines take a point.
std::string Point(int x, int y);

// The lines, each ended by a newline.
std::string Lines(std::initializer_list<std::string> lines);

// The whole file (empty when it cannot be read).
std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

// Where a box of the given size (only its width and height count) lands when it is centred in the
// view area, as the program centres its notices and dialogs.
Rect CentredInViewArea(const Rect& size);
Rect CentredInViewArea(int width, int height);

// The start-up notice's "OK", 45 pixels in from the notice's right edge and 25 up from its bottom.
std::string StartUpNoticeOk();
// The script lines that close the start-up notice once it is up.
std::string CloseStartUpNotice();

// A new empty directory for one test's files: vorlin-NAME-PID in the test's temporary directory.
std::string FreshDirectory(const std::string& name);

// Loads the interface font (so menus and boxes are measured as the program measures them), the
// key caps and the main menus; false when the font cannot be read.
bool LoadInterfaceFontAndMenus();

// The data files of the source tree, with the interface font.
std::string SourceDataDir();

// Writes the script into dir as script.txt and returns the run of the program there headless with
// it, the data files and the interface font (sansf16b.fnt) taken from dataDir, for a caller that
// changes the run (its working directory, a time limit) before RunProgram.
testing_support::ProgramRun ScriptRun(const std::string& dir, const std::string& script,
                                      const std::string& program = "vorlin",
                                      const std::vector<std::string>& arguments = {},
                                      const std::string& dataDir = SourceDataDir());

// ScriptRun, run.
testing_support::ProgramResult RunScript(const std::string& dir, const std::string& script,
                                         const std::string& program = "vorlin",
                                         const std::vector<std::string>& arguments = {},
                                         const std::string& dataDir = SourceDataDir());

}  // namespace headless_session
