// The SDL2 window for real: vorlin runs in a window on a virtual X server (Xvfb), xdotool sends
// it keys, clicks and drags, the window's picture is grabbed with xwd and compared pixel for pixel
// with what the headless backend draws for the same input. The window manager's close request
// (WM_DELETE_WINDOW, sent with Debian's python3-xlib) must ask first, and "Ok" must end the
// program with its farewell line. An idle window must leave the processor alone.
//
// The tests skip only when Xvfb cannot start (or, run by hand, when a tool is not installed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/PngWriter.h"
#include "tests/host/PngDecode.h"
#include "tests/support/HeadlessSession.h"

using namespace headless_session;
using testing_support::BinDir;
using testing_support::ProgramResult;

extern char** environ;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The host's own Python: python3-xlib is a Debian package, which another python3 on the path
// may not see.
constexpr const char* kPython = "/usr/bin/python3";

bool HaveCommand(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Starts a program with the given environment (NAME=VALUE entries replace inherited ones),
// its standard output and error going to the file `output`. Returns its process id.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& output, int keepFd = -1) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        bool replaced = false;
        for (const std::string& own : environment)
            replaced = replaced || text.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
        if (!replaced) variables.push_back(text);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (keepFd >= 0) ::dup2(keepFd, 3);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// The CPU time (user and system) a process has used, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = close + 2; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    // Fields from the state on: state is 3, utime 14 and stime 15 of proc(5).
    if (fields.size() < 13) return -1;
    return std::stol(fields[11]) + std::stol(fields[12]);
}

// Reads an XWD window dump of 24 or 32 bits per pixel into 8-bit RGB through its colour masks.
bool DecodeXwd(const std::vector<uint8_t>& file, png_test::Picture& picture, std::string& error) {
    const auto field = [&](int index) -> uint32_t {
        const size_t p = static_cast<size_t>(index) * 4;
        return (uint32_t{file[p]} << 24) | (uint32_t{file[p + 1]} << 16) | (uint32_t{file[p + 2]} << 8) |
               file[p + 3];
    };
    if (file.size() < 100) return error = "short XWD header", false;
    const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    const uint32_t colours = field(19);
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return error = "unexpected pixel size", false;
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    if (file.size() < start + static_cast<size_t>(bytesPerLine) * height)
        return error = "short XWD data", false;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.clear();
    const uint32_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &file[start + static_cast<size_t>(y) * bytesPerLine + x * bytes];
            uint32_t value = 0;
            for (uint32_t b = 0; b < bytes; ++b)
                value |= uint32_t{p[b]} << (byteOrder == 0 ? 8 * b : 8 * (bytes - 1 - b));
            for (uint32_t mask : masks) {
                int shift = 0;
                while (mask != 0 && ((mask >> shift) & 1u) == 0) ++shift;
                picture.rgb.push_back(static_cast<uint8_t>((value & mask) >> shift));
            }
        }
    }
    return true;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
            if (!HaveCommand(tool))
                GTEST_SKIP() << tool << " is not installed (Debian xvfb, xdotool, x11-apps)";
        }
        if (std::system((std::string(kPython) + " -c 'import Xlib' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "python3-xlib is not installed";
        dir_ = FreshDirectory("window");

        // Xvfb chooses a free display itself and writes its number to descriptor 3.
        int displayPipe[2];
        ASSERT_EQ(::pipe(displayPipe), 0);
        xvfb_ = Spawn(
            {XvfbPath(), "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp", "-cc", "4"}, {},
            dir_ + "/xvfb.log", displayPipe[1]);
        ::close(displayPipe[1]);
        std::string number;
        pollfd ready{displayPipe[0], POLLIN, 0};
        char c = 0;
        while (::poll(&ready, 1, 10000) > 0 && ::read(displayPipe[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(displayPipe[0]);
        if (number.empty()) GTEST_SKIP() << "Xvfb could not start: " << ReadText(dir_ + "/xvfb.log");
        display_ = ":" + number;

        program_ = Spawn({BinDir() + "/vorlin"},
                         {"DISPLAY=" + display_, "VORLIN_HOST=window", "VORLIN_SCALE=1",
                          "SDL_VIDEODRIVER=x11", "VORLIN_FREE_MEMORY=1000000", "VORL_dir=" + BinDir(),
                          "KIVO_fontdir=" + BinDir() + "/sansf16b.fnt"},
                         dir_ + "/vorlin.out");
        for (int i = 0; i < 200 && window_.empty(); ++i) {
            window_ = X("xdotool search --name '^vorlin$' 2>/dev/null | head -n 1");
            if (window_.empty()) Sleep(50);
        }
        ASSERT_FALSE(window_.empty()) << "no window appeared: " << ReadText(dir_ + "/vorlin.out");
        WaitForTheStartScreen();
    }

    // Until the window shows the start-up notice's rows as the headless backend draws them (the
    // pointer kept out of those rows).
    void WaitForTheStartScreen() {
        Do(MoveTo(630, 470), 0);
        const png_test::Picture start = Headless("move 630 470\n");
        const auto row = [](const png_test::Picture& picture, int y) {
            const auto begin = picture.rgb.begin() + static_cast<long>(y) * picture.width * 3;
            return std::vector<uint8_t>(begin, begin + picture.width * 3);
        };
        for (int waited = 0; waited < 30000; waited += 200) {
            const png_test::Picture now = Grab();
            if (now.width == kWidth && now.height == kHeight && row(now, 80) == row(start, 80) &&
                row(now, 440) == row(start, 440))
                return;
            Sleep(200);
        }
        FAIL() << "the window never showed the start-up notice";
    }

    void TearDown() override {
        if (program_ > 0 && !Ended()) {
            ::kill(program_, SIGKILL);
            ::waitpid(program_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::string XvfbPath() const {
        const std::string path = X("command -v Xvfb");
        return path.empty() ? "Xvfb" : path;
    }

    // Runs a shell command on the test's display and returns its output without the last newline.
    std::string X(const std::string& command) const {
        const std::string line = display_.empty() ? command : "DISPLAY=" + display_ + " " + command;
        std::string output;
        if (std::FILE* pipe = ::popen(line.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
            ::pclose(pipe);
        }
        while (!output.empty() && output.back() == '\n') output.pop_back();
        return output;
    }

    // xdotool commands chained on the program's window, then time for the program to draw.
    void Do(const std::string& actions, int settleMilliseconds = 700) {
        ASSERT_EQ(std::system(("DISPLAY=" + display_ + " xdotool " + actions).c_str()), 0) << actions;
        Sleep(settleMilliseconds);
    }
    std::string MoveTo(int x, int y) const {
        return "mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " ";
    }
    // A click held long enough for any program loop to see the button down.
    std::string SlowClick(int x, int y) const { return MoveTo(x, y) + "mousedown 1 sleep 0.15 mouseup 1 "; }

    // The window's picture.
    png_test::Picture Grab() {
        const std::string path = dir_ + "/window.xwd";
        EXPECT_EQ(std::system(("DISPLAY=" + display_ + " xwd -silent -id " + window_ + " >" + path).c_str()),
                  0);
        png_test::Picture picture;
        std::string error;
        EXPECT_TRUE(DecodeXwd(ReadBytes(path), picture, error)) << error;
        return picture;
    }

    // What the headless backend shows for the same input, with the pointer drawn in.
    png_test::Picture Headless(const std::string& script) {
        const ProgramResult result = RunScript(
            dir_, script + "wait 500\nshot " + dir_ + "/headless.png pointer\nkey alt+f4\nkey enter\n",
            "vorlin", {}, BinDir());
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        png_test::Picture picture;
        std::string error;
        EXPECT_TRUE(png_test::DecodePng(ReadBytes(dir_ + "/headless.png"), picture, error)) << error;
        return picture;
    }

    // The two pictures are the same; a difference is written beside the test data as PNG files.
    // Pixels inside `ignored` (inclusive corners) are not compared.
    void ExpectSamePicture(png_test::Picture window, png_test::Picture headless, const std::string& name,
                           const int* ignored = nullptr) {
        ASSERT_EQ(window.width, kWidth);
        ASSERT_EQ(window.height, kHeight);
        ASSERT_EQ(headless.width, kWidth);
        ASSERT_EQ(headless.height, kHeight);
        if (ignored != nullptr) {
            for (int y = ignored[1]; y <= ignored[3]; ++y) {
                for (int x = ignored[0]; x <= ignored[2]; ++x) {
                    for (int c = 0; c < 3; ++c)
                        window.rgb[(y * kWidth + x) * 3 + c] = headless.rgb[(y * kWidth + x) * 3 + c];
                }
            }
        }
        if (window.rgb == headless.rgb) return;
        long differing = 0;
        for (size_t i = 0; i < window.rgb.size(); i += 3)
            differing += window.rgb[i] != headless.rgb[i] || window.rgb[i + 1] != headless.rgb[i + 1] ||
                         window.rgb[i + 2] != headless.rgb[i + 2];
        const std::string base = ::testing::TempDir() + "vorlin-window-" + name;
        host::WritePngFile(base + "-window.png", kWidth, kHeight, window.rgb);
        host::WritePngFile(base + "-headless.png", kWidth, kHeight, headless.rgb);
        ADD_FAILURE() << differing << " pixels differ between the window and the headless screen; see "
                      << base << "-window.png and -headless.png";
    }

    bool Ended() {
        if (exited_) return true;
        int status = 0;
        if (::waitpid(program_, &status, WNOHANG) == program_) {
            exited_ = true;
            exitStatus_ = status;
        }
        return exited_;
    }

    bool WaitForEnd(int milliseconds) {
        for (int waited = 0; waited < milliseconds && !Ended(); waited += 50) Sleep(50);
        return Ended();
    }

    std::string dir_, display_, window_;
    pid_t xvfb_ = -1, program_ = -1;
    bool exited_ = false;
    int exitStatus_ = 0;
};

// Where the main window has what the tests press (640 x 480): the start-up notice's OK button,
// the Cylinder icon of the tool column, a point inside the Front view, the Leave question's Ok.
constexpr int kNoticeOkX = 572, kNoticeOkY = 441;
constexpr int kCylinderIconX = 28, kCylinderIconY = 97;
constexpr int kLeaveOkX = 308, kLeaveOkY = 302;

TEST_F(WindowTest, KeysClicksAndADragDrawWhatTheHeadlessBackendDraws) {
    Do(SlowClick(kNoticeOkX, kNoticeOkY));
    Do("key --window " + window_ + " ctrl+c");
    Do(MoveTo(180, 130) + "mousedown 1 sleep 0.1 " + MoveTo(195, 145) + "sleep 0.1 " + MoveTo(210, 160) +
       "sleep 0.1 " + MoveTo(225, 175) + "sleep 0.1 " + MoveTo(240, 190) + "sleep 0.1 mouseup 1");
    Do("key --window " + window_ + " plus");
    Do(SlowClick(kCylinderIconX, kCylinderIconY) + MoveTo(400, 300));
    const png_test::Picture window = Grab();
    const png_test::Picture headless = Headless(
        "move 572 441\npress\nwait 150\nrelease\nwait 300\nkey ctrl+c\nwait 300\n"
        "drag 180 130 240 190 4\nwait 300\nkey +\nwait 300\nmove 28 97\npress\nwait 150\nrelease\nwait 300\n"
        "move 400 300\n");
    // The coordinates box shows the pointer of the first event of the drag, which depends on how
    // the host hands over the motion and the press together; everything else must be the same.
    const int coordinatesBox[4] = {0, 430, 60, 479};
    ExpectSamePicture(window, headless, "input", coordinatesBox);
}

// A click whose press and release reach the window together must still be seen as a click.
TEST_F(WindowTest, AQuickClickIsNotLost) {
    Do(SlowClick(kNoticeOkX, kNoticeOkY));
    Do(MoveTo(kCylinderIconX, kCylinderIconY) + "click 1 " + MoveTo(400, 300));
    const png_test::Picture window = Grab();
    const png_test::Picture headless =
        Headless("move 572 441\npress\nwait 150\nrelease\nwait 300\nclick 28 97\nmove 400 300\n");
    ExpectSamePicture(window, headless, "quick-click");
}

TEST_F(WindowTest, TheCloseRequestAsksAndOkEndsWithTheFarewell) {
    Do(SlowClick(kNoticeOkX, kNoticeOkY) + MoveTo(400, 300));
    const std::string closeRequest =
        std::string(kPython) +
        " -c 'import sys; from Xlib import display, X, protocol; d = display.Display(); "
        "w = d.create_resource_object(\"window\", int(sys.argv[1])); "
        "w.send_event(protocol.event.ClientMessage(window=w, client_type=d.intern_atom(\"WM_PROTOCOLS\"), "
        "data=(32, [d.intern_atom(\"WM_DELETE_WINDOW\"), X.CurrentTime, 0, 0, 0]))); d.flush()' " +
        window_;
    ASSERT_EQ(std::system(("DISPLAY=" + display_ + " " + closeRequest).c_str()), 0);
    Sleep(700);
    EXPECT_FALSE(Ended()) << "the close request ended the program without asking";
    const png_test::Picture asking = Grab();
    const png_test::Picture headless =
        Headless("move 572 441\npress\nwait 150\nrelease\nwait 300\nmove 400 300\nkey alt+f4\n");
    ExpectSamePicture(asking, headless, "close-request");

    Do(SlowClick(kLeaveOkX, kLeaveOkY), 0);
    ASSERT_TRUE(WaitForEnd(10000)) << "Ok did not end the program";
    EXPECT_TRUE(WIFEXITED(exitStatus_) && WEXITSTATUS(exitStatus_) == 0) << "status " << exitStatus_;
    const std::string output = ReadText(dir_ + "/vorlin.out");
    EXPECT_NE(output.find("That was Vorlin V2.45,"), std::string::npos) << output;
}

// Waiting for the user costs the window program (almost) nothing: under half a percent of one
// core over ten seconds with no input.
TEST_F(WindowTest, AnIdleWindowLeavesTheProcessorAlone) {
    Do(SlowClick(kNoticeOkX, kNoticeOkY) + MoveTo(400, 300), 1000);
    const long before = CpuTicks(program_);
    Sleep(10000);
    const long after = CpuTicks(program_);
    ASSERT_GE(before, 0);
    const double share = static_cast<double>(after - before) / ::sysconf(_SC_CLK_TCK) / 10.0;
    EXPECT_LT(share, 0.005) << "the idle window used " << share * 100 << " % of a core";
}

}  // namespace
