/*
 * Answers the program's questions about memory, environment and paths, and does its console and
 * file work, through direct POSIX and Linux calls. File keeps one descriptor, with -1 meaning
 * closed. Open and Create first close whatever the object held, then find the real path with help
 * from ResolveExistingPath, and store the new descriptor only when the attempt has succeeded.
 * Read, Write, Seek and Position all work at the one offset the kernel keeps for that descriptor,
 * so a read moves the place of the next write.
 */
#include "host/Disk.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "host/HostBackend.h"

namespace host {

int32_t FreeMemoryBytes() {
    std::string forced = GetEnvironment("VORLIN_FREE_MEMORY");
    if (!forced.empty()) {
        // Text without a leading number parses as 0, and an out-of-range number saturates in
        // strtoll, so the two clamps cover it: "-5" gives 0, "3000000000" gives 2147483647.
        long long value = std::strtoll(forced.c_str(), nullptr, 10);
        if (value < 0) value = 0;
        if (value > INT32_MAX) value = INT32_MAX;
        return static_cast<int32_t>(value);
    }
    // MemAvailable of /proc/meminfo is what a new allocation can still get without swapping.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    // Each pass takes a label and its number; the ignore below drops the unit, which would
    // otherwise be read as the next label.
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            // Computed in 64 bits because the product can pass the result type: 2097152 kB is
            // 2147483648 bytes, one more than INT32_MAX, and is capped.
            long long bytes = kilobytes * 1024;
            return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
        }
        meminfo.ignore(256, '\n');
    }
    // Reached when the file cannot be read or has no such entry: memory then counts as plentiful.
    return INT32_MAX;
}

std::string GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string ProgramPath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return std::string();
    return std::string(buffer);
}

bool ChangeDirectory(const std::string& path) {
    // The exact spelling goes first; the case-insensitive search runs only after it fails.
    if (chdir(path.c_str()) == 0) return true;
    std::string resolved = ResolveExistingPath(path);
    return !resolved.empty() && chdir(resolved.c_str()) == 0;
}

void WriteStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushed at once so that text without a line end shows before the program goes on to wait.
    std::fflush(stdout);
}

void WaitForConsoleKey() {
    char byte;
    if (isatty(STDIN_FILENO)) {
        // A headless run never waits for someone at the terminal: its runs must not need one.
        if (!ActiveBackend().ReadsTerminal()) return;
        // One key, without waiting for Enter and without echo.
        termios saved;
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios raw = saved;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            // With these two values read blocks until one byte arrives, with no time limit.
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
            (void)!read(STDIN_FILENO, &byte, 1);
            // The saved settings must go back, since they belong to the terminal and would outlast
            // the program.
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
            return;
        }
    }
    // Not a terminal: take one byte if one is there already, return at once otherwise.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // The zero timeout makes poll return immediately. POLLHUP counts as ready because a read from
    // a closed pipe just reports its end.
    if (poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP))) (void)!read(STDIN_FILENO, &byte, 1);
}

// ---- files ----

File::~File() {
    Close();
}

File::File(File&& other) noexcept : descriptor_(other.descriptor_), path_(std::move(other.path_)) {
    // The source gives up the descriptor, otherwise both destructors would close it.
    other.descriptor_ = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-move would close the file and lose it.
    if (this != &other) {
        Close();
        descriptor_ = other.descriptor_;
        path_ = std::move(other.path_);
        other.descriptor_ = -1;
    }
    return *this;
}

bool File::Open(const std::string& path, FileAccess access) {
    Close();
    std::string resolved = ResolveExistingPath(path);
    if (resolved.empty()) return false;
    int flags = access == FileAccess::read ? O_RDONLY : access == FileAccess::write ? O_WRONLY : O_RDWR;
    int descriptor = open(resolved.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat info;
    // Checked on the open descriptor, so the answer concerns the very file that was opened; a
    // directory or device is refused.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    path_ = resolved;
    return true;
}

bool File::Create(const std::string& path) {
    Close();
    if (path.empty()) return false;
    size_t slash = path.rfind('/');
    // A slash at index 0 is kept as the directory: "/a.txt" splits into "/" and "a.txt", while
    // "models/a.txt" gives "models" and "a.txt".
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;
    if (!dir.empty()) {
        dir = ResolveExistingPath(dir);
        if (dir.empty()) return false;
    }
    std::string target = dir.empty() ? name : (dir.back() == '/' ? dir + name : dir + "/" + name);
    struct stat info;
    // A name that exists exactly skips both the case search and the wildcard test, which concerns
    // new names only.
    if (stat(target.c_str(), &info) != 0) {
        // A file that differs only in case is the one the user saw (and was asked about).
        std::string existing = ResolveExistingPath(target);
        if (!existing.empty() && stat(existing.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            target = existing;
        else if (!IsNameForNewFile(name))
            return false;
    }
    int descriptor = open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    descriptor_ = descriptor;
    path_ = target;
    return true;
}

int64_t File::Read(void* buffer, int64_t count) {
    if (descriptor_ < 0 || count < 0 || (count > 0 && !buffer)) return -1;
    int64_t total = 0;
    char* out = static_cast<char*>(buffer);
    // A single read may deliver less than asked, so the loop continues until the count is met or
    // the file ends; a signal's interruption just repeats the call.
    while (total < count) {
        ssize_t got = read(descriptor_, out + total, static_cast<size_t>(count - total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        total += got;
    }
    return total;
}

int64_t File::Write(const void* buffer, int64_t count) {
    if (descriptor_ < 0 || count < 0 || (count > 0 && !buffer)) return -1;
    int64_t total = 0;
    const char* in = static_cast<const char*>(buffer);
    while (total < count) {
        ssize_t put = write(descriptor_, in + total, static_cast<size_t>(count - total));
        if (put < 0 && errno == EINTR) continue;
        // An error after some chunks still returns -1, although those bytes have been written and
        // the offset has moved.
        if (put <= 0) return -1;
        total += put;
    }
    return total;
}

bool File::Seek(int64_t offset) {
    return descriptor_ >= 0 && offset >= 0 && lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t File::Position() const {
    if (descriptor_ < 0) return -1;
    off_t position = lseek(descriptor_, 0, SEEK_CUR);
    return position < 0 ? -1 : static_cast<int64_t>(position);
}

int64_t File::Size() const {
    struct stat info;
    if (descriptor_ < 0 || fstat(descriptor_, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool File::Close() {
    if (descriptor_ < 0) return false;
    int result = close(descriptor_);
    // Cleared even when close reports an error, so the same number, perhaps reused by then, is
    // never closed twice.
    descriptor_ = -1;
    return result == 0;
}

}  // namespace host
