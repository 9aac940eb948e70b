#include "formats/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/Disk.h"

namespace {

// Splits a path into its directory ("" for the current one) and its last component.
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        directory.clear();
        name = path;
    } else {
        directory = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
}

// Counts temporary names within this process so two writers never pick the same one.
unsigned temporaryCounter = 0;

// Links followed before a chain is taken for a loop, as the kernel does.
constexpr int kMaxLinksFollowed = 40;

// The file a save of path writes: path itself, or, when path is a symbolic link, the entry the
// chain of links ends at (which need not exist yet). The rename then replaces that entry and
// the links stay. "" for a chain that loops or cannot be read.
std::string FollowLinks(std::string path) {
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size()) return "";
        link.resize(static_cast<size_t>(length));
        if (link.empty()) return "";
        if (link.front() == '/') {
            path = link;
        } else {
            // A relative link is relative to the directory holding it.
            std::string directory, name;
            SplitPath(path, directory, name);
            path = directory + link;
        }
    }
    return "";
}

}  // namespace

// The name to replace or create, resolved as the host opens and creates files: an existing
// entry whose name matches case-insensitively is the one replaced; a new file goes into the
// directory that matches case-insensitively, under the name as given. "" when the directory
// does not exist or the name is not one a new file may have (a mask such as "*.3D").
std::string ResolveTargetName(const std::string& fileName) {
    if (fileName.empty()) return "";
    const std::string existing = host::ResolveExistingPath(fileName);
    if (!existing.empty()) return existing;
    std::string directory, name;
    SplitPath(fileName, directory, name);
    if (!host::IsNameForNewFile(name)) return "";
    if (directory.empty()) return name;
    const std::string resolvedDirectory = host::ResolveExistingPath(directory);
    if (resolvedDirectory.empty()) return "";
    return resolvedDirectory + (resolvedDirectory.back() == '/' ? "" : "/") + name;
}

SafeFileWriter::~SafeFileWriter() {
    Abandon();
}

void SafeFileWriter::Abandon() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool SafeFileWriter::Open(const std::string& target) {
    Abandon();
    failed_ = false;
    target_ = FollowLinks(ResolveTargetName(target));
    if (target_.empty()) return false;

    struct stat info;
    mode_t mode = 0666;  // narrowed by the umask, as for any newly created file
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists) {
        // A directory or a write-protected file cannot be saved over.
        if (!S_ISREG(info.st_mode) || ::access(target_.c_str(), W_OK) != 0) return false;
    }

    std::string directory, name;
    SplitPath(target_, directory, name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = directory + "." + name + ".~vorlin" + std::to_string(::getpid()) + "-" +
                                std::to_string(temporaryCounter++);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            descriptor_ = fd;
            temporary_ = std::move(candidate);
            if (exists) ::fchmod(descriptor_, info.st_mode & 07777);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

void SafeFileWriter::Write(const void* data, size_t count) {
    if (descriptor_ < 0 || failed_) {
        failed_ = true;
        return;
    }
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(descriptor_, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return;
        }
        if (written == 0) {
            failed_ = true;
            return;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

bool SafeFileWriter::Commit() {
    if (descriptor_ < 0 || failed_) {
        Abandon();
        return false;
    }
    // The data must be on the disk before the rename makes it the only copy.
    bool ok = ::fsync(descriptor_) == 0;
    ok = (::close(descriptor_) == 0) && ok;
    descriptor_ = -1;
    if (ok) ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        Abandon();
        return false;
    }
    temporary_.clear();
    return true;
}

bool WriteWholeFile(const std::string& target, std::string_view bytes) {
    SafeFileWriter writer;
    if (!writer.Open(target)) return false;
    writer.Write(bytes);
    return writer.Commit();
}
