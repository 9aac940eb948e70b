#include "host/Disk.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {

int32_t FreeMemoryBytes() {
    std::string forced = GetEnvironment("VORLIN_FREE_MEMORY");
    if (!forced.empty()) {
        long long value = std::strtoll(forced.c_str(), nullptr, 10);
        if (value < 0) value = 0;
        if (value > INT32_MAX) value = INT32_MAX;
        return static_cast<int32_t>(value);
    }
    // MemAvailable of /proc/meminfo is what a new allocation can still get without swapping.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            long long bytes = kilobytes * 1024;
            return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
        }
        meminfo.ignore(256, '\n');
    }
    return INT32_MAX;
}

std::string GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string ProgramPath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return std::string();
    return std::string(buffer);
}

bool ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

void WriteStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void WaitForConsoleKey() {
    // Reading one byte returns on a key in a raw terminal, on Enter in a cooked one, and at
    // once at end of input.
    char byte;
    (void)!read(STDIN_FILENO, &byte, 1);
}

}  // namespace host
