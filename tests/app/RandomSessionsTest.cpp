// Random sessions of the real programs: the tools, drags in the views, the editing keys, Undo and
// the history, saves and loads in every format through the file dialogs, and clicks and keys
// anywhere, run headless under the sanitizers. Whatever a user does must neither crash the program
// nor trip a sanitizer. Each seed gives the same session every time; a failure names the seed and
// keeps the session's directory with its script, so the run can be repeated by hand.
//
// VORLIN_RANDOM_SESSIONS=N runs N sessions per program instead of a few (./do random-sessions N).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/HeadlessSession.h"

using namespace headless_session;

namespace {

// splitmix64: the same numbers on every machine and standard library.
class Dice {
  public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
    }

  private:
    uint64_t state_;
};

const std::vector<std::string> kToolKeys = {"ctrl+s", "ctrl+q", "ctrl+c", "ctrl+d", "ctrl+l", "ctrl+o",
                                            "ctrl+i", "ctrl+r", "ctrl+p", "ctrl+g", "ctrl+t"};
// The editing keys (with Select all more often, so that the commands find a selection), Undo and
// the history, the zoom, the grid and the nodes, the Perspective view's keys and the answers.
const std::vector<std::string> kEditKeys = {"j",
                                            "j",
                                            "j",
                                            "l",
                                            "c",
                                            "m",
                                            "q",
                                            "t",
                                            "f",
                                            "y",
                                            "a",
                                            "b",
                                            "s",
                                            "v",
                                            "o",
                                            "del",
                                            "backspace",
                                            "ctrl+backspace",
                                            "ctrl+x",
                                            "ctrl+y",
                                            "ctrl+z",
                                            "+",
                                            "-",
                                            "g",
                                            "n",
                                            "ctrl+u",
                                            "ctrl+u",
                                            "alt+backspace",
                                            "shift+alt+backspace",
                                            "enter",
                                            "enter",
                                            "esc",
                                            "w",
                                            "tab",
                                            "1",
                                            "2",
                                            "3",
                                            "4",
                                            "5",
                                            "6",
                                            "z",
                                            "x",
                                            "home",
                                            "alt+f1",
                                            "f1"};
// Names in every format; the dialog's format decides what is written, so any name meets any format.
const std::vector<std::string> kFileNames = {"m1.3d",  "m2.rwx",  "m3.obj",  "m4.geo", "m5.gor",
                                             "m6.stl", "m7.glb",  "m8.gltf", "m9.pov", "m10.wrl",
                                             "m1.plg", "m2.java", "*.*",     "m1.asc", "sub/m.3d"};
// Keys pressed anywhere: letters and signs alone, the named keys also with a modifier.
const std::vector<std::string> kAnyKeys = {
    "a",     "e",     "k",     "p",     "r",         "u",         "7",       "-",     "=",
    "[",     "/",     "enter", "esc",   "tab",       "ins",       "pgup",    "pgdn",  "up",
    "down",  "left",  "right", "f2",    "f5",        "f9",        "f10",     "alt+f", "alt+s",
    "alt+d", "alt+w", "alt+n", "alt+p", "shift+tab", "ctrl+left", "char:242"};

std::string RandomPoint(Dice& dice, int width, int height) {
    return Point(dice.Below(width), dice.Below(height));
}

// One step of a session: one or a few script lines.
std::string RandomStep(Dice& dice, int width, int height) {
    const int kind = dice.Below(100);
    const auto inViews = [&] { return Point(dice.Between(90, width - 1), dice.Between(40, height - 1)); };
    if (kind < 12) return Lines({"key " + dice.Pick(kToolKeys)});
    if (kind < 38) {
        return Lines({std::string("drag ") + (dice.Below(7) == 0 ? "right " : "left ") + inViews() + " " +
                      inViews() + " " + std::to_string(dice.Between(1, 9))});
    }
    if (kind < 62) return Lines({"key " + dice.Pick(kEditKeys)});
    if (kind < 70) {
        // Save as, Load or Append: the name line cleared and a name typed, Enter, and Enter again
        // for the question that may follow.
        const std::vector<std::string> opens = {"alt+f3", "alt+f3", "alt+f2", "alt+f6"};
        return Lines({"key " + dice.Pick(opens), "wait 50", "key alt+n", "key home", "key shift+end",
                      "key del", "type " + dice.Pick(kFileNames), "key enter", "wait 50", "key enter"});
    }
    if (kind < 72) return Lines({"key alt+f5", "wait 50", "key enter"});
    if (kind < 84) {
        return Lines({std::string("click ") + (dice.Below(6) == 0 ? "right " : "left ") +
                      RandomPoint(dice, width, height)});
    }
    if (kind < 88) return Lines({"doubleclick left " + RandomPoint(dice, width, height)});
    if (kind < 94) return Lines({"key " + dice.Pick(kAnyKeys)});
    if (kind < 97) return Lines({"type " + std::string(1, "abcxyz019 "[dice.Below(10)])});
    return Lines({"wait " + std::to_string(dice.Below(600))});
}

std::string RandomSession(uint64_t seed, int width, int height, int steps) {
    Dice dice(seed);
    std::string script = CloseStartUpNotice();
    for (int i = 0; i < steps; ++i) script += RandomStep(dice, width, height);
    return script;
}

struct Configuration {
    const char* program;
    const char* mode;  // "" for the start mode
    int width, height;
    const char* name;
};

void PrintTo(const Configuration& c, std::ostream* out) {
    *out << c.name;
}

class RandomSessions : public ::testing::TestWithParam<Configuration> {};

int SessionCount() {
    const char* count = std::getenv("VORLIN_RANDOM_SESSIONS");
    return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 6;
}

TEST_P(RandomSessions, NothingAUserDoesCrashesTheProgram) {
    const Configuration& c = GetParam();
    constexpr int kSteps = 500;
    const int sessions = SessionCount();
    for (int seed = 1; seed <= sessions; ++seed) {
        const std::string dir = FreshDirectory(std::string("random-") + c.name + "-" + std::to_string(seed));
        const std::string script = RandomSession(static_cast<uint64_t>(seed), c.width, c.height, kSteps);
        testing_support::ProgramRun run =
            ScriptRun(dir, script, c.program,
                      *c.mode != 0 ? std::vector<std::string>{c.mode} : std::vector<std::string>{});
        // The session works eight folders down in its own directory: a double click on ".." in
        // a file box goes up, and what the session saves there stays inside.
        const std::string work = dir + "/1/2/3/4/5/6/7/8";
        std::filesystem::create_directories(work);
        run.workingDirectory = work;
        run.timeoutSeconds = 300;
        const testing_support::ProgramResult result = testing_support::RunProgram(run);
        // 0: the session left the program through its menus; 3: the script ended while it ran.
        const bool clean = !result.timedOut && (result.exitCode == 0 || result.exitCode == 3) &&
                           result.standardError.find("Sanitizer") == std::string::npos &&
                           result.standardError.find("runtime error") == std::string::npos;
        EXPECT_TRUE(clean) << c.name << ", seed " << seed << ": exit " << result.exitCode
                           << (result.timedOut ? " (timed out)" : "") << "; the session is kept in " << dir
                           << ", replay it with: cd " << work
                           << " && VORLIN_HOST=headless VORLIN_SCRIPT=" << dir
                           << "/script.txt VORL_dir=" << SourceDataDir() << " " << c.program << " " << c.mode
                           << "\n"
                           << result.standardError;
        if (clean) std::filesystem::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, RandomSessions,
                         ::testing::Values(Configuration{"vorlin", "", 640, 480, "vorlin"},
                                           Configuration{"vorlin", "v3", 640, 480, "vorlin_v3"},
                                           Configuration{"vorlin", "v5", 1024, 768, "vorlin_v5"},
                                           Configuration{"vorlin-lite", "", 640, 480, "lite"},
                                           Configuration{"vorlin-lite", "v2", 800, 600, "lite_v2"}),
                         [](const ::testing::TestParamInfo<Configuration>& info) { return info.param.name; });

}  // namespace
