/*
 * Chooses the backend that serves the host layer and holds it for the whole process. StartHost
 * reads the environment, builds a window, browser or headless backend and installs it only once
 * its setup has succeeded, so a failed start leaves the earlier state untouched. Other code
 * reaches the backend through ActiveBackend, which falls back to a headless one when nothing was
 * installed.
 */
#include "host/Backend.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "host/Disk.h"
#include "host/HeadlessBackend.h"
#include "host/HostBackend.h"
#include "host/WindowScale.h"

namespace host {

namespace {

// Sole owner of the backend; null until the first install or the first ActiveBackend call.
std::unique_ptr<HostBackend> activeBackend;

// Scripts are small text files; the bound keeps a wrong file name from reading a disk image.
constexpr std::streamsize kMaxScriptBytes = 16 * 1024 * 1024;

// An empty path is no error: the backend then gets zero steps under the name "(none)".
bool LoadScriptFile(HeadlessBackend& backend, const std::string& path) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!path.empty()) {
        // A directory opens as a stream that reads nothing, which would pass for an empty script.
        struct stat info;
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::fprintf(stderr, "headless host: the script %s (VORLIN_SCRIPT) is a directory, not a file\n",
                         path.c_str());
            return false;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "headless host: cannot read the script %s (VORLIN_SCRIPT)\n", path.c_str());
            return false;
        }
        // One byte more than the limit is requested, so a file of exactly 16777216 bytes passes
        // while a longer one yields 16777217 and is rejected without reading the rest.
        std::string text(static_cast<size_t>(kMaxScriptBytes) + 1, '\0');
        file.read(text.data(), kMaxScriptBytes + 1);
        text.resize(static_cast<size_t>(file.gcount()));
        if (static_cast<std::streamsize>(text.size()) > kMaxScriptBytes) {
            std::fprintf(stderr, "headless host: the script %s is larger than 16 MB\n", path.c_str());
            return false;
        }
        if (!ParseScript(text, steps, error)) {
            std::fprintf(stderr, "headless host: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
    }
    backend.LoadSteps(std::move(steps), ScriptEnd::exitProgram, path.empty() ? "(none)" : path);
    return true;
}

}  // namespace

HostBackend& ActiveBackend() {
    if (!activeBackend) activeBackend = std::make_unique<HeadlessBackend>();
    return *activeBackend;
}

// Destroys the previous backend, so references obtained earlier from ActiveBackend dangle
// afterwards.
void InstallBackend(std::unique_ptr<HostBackend> backend) {
    activeBackend = std::move(backend);
}

// Asking creates the headless fallback when nothing is installed, and the answer is then true.
bool ActiveBackendIsHeadless() {
    return dynamic_cast<HeadlessBackend*>(&ActiveBackend()) != nullptr;
}

bool HeadlessHost() {
    return ActiveBackendIsHeadless();
}

bool StartHost() {
    std::string choice = GetEnvironment("VORLIN_HOST");
    if (!choice.empty() && choice != "headless" && choice != "window") {
        std::fprintf(stderr, "host: VORLIN_HOST must be \"window\" or \"headless\", not \"%s\"\n",
                     choice.c_str());
        return false;
    }
#if VORLIN_HAS_BROWSER
    if (choice != "headless") {
        InstallBackend(MakeBrowserBackend());
        return true;
    }
#endif
#if VORLIN_HAS_WINDOW
    // An empty choice counts as "window" here.
    if (choice != "headless") {
        int scale = 0;
        std::string message;
        if (!ParseScaleSetting(GetEnvironment("VORLIN_SCALE"), scale, message)) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return false;
        }
        // Without a display there is nothing to show and no input: the start ends here, as
        // MakeWindowBackend has said why.
        std::unique_ptr<HostBackend> window = MakeWindowBackend();
        if (!window) return false;
        InstallBackend(std::move(window));
        return true;
    }
#endif
    // Reached for "headless", and for every accepted choice in a build with neither browser nor
    // window support.
    auto headless = std::make_unique<HeadlessBackend>();
    headless->SetBaseDirectory(CurrentDirectory());
    if (!LoadScriptFile(*headless, GetEnvironment("VORLIN_SCRIPT"))) return false;
    InstallBackend(std::move(headless));
    return true;
}

// Tests the pointer directly, since ActiveBackend would create a backend just to stop it. The
// stopped object stays installed.
void StopHost() {
    if (activeBackend) activeBackend->Stop();
}

}  // namespace host
