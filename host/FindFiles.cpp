// Names on a case-sensitive file system for a program that thinks in DOS names: case-insensitive
// resolution of paths that do not exist as spelt, DOS mask matching and find first / find next.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "host/Disk.h"

namespace host {

namespace {

// A directory with more entries than this is listed only in part.
constexpr size_t kMaxEntries = 100000;

char Fold(char ch) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The name in dir that equals component without regard to case, the first in sorted order when
// several do (so the choice does not depend on the order the file system lists them in); empty
// when there is none or dir cannot be read. One pass over the listing, without keeping it: a
// reader resolves every name a file mentions, and some directories hold thousands of files.
std::string FindIgnoringCase(const std::string& dir, const std::string& component) {
    DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
    if (!handle) return std::string();
    std::string found;
    size_t seen = 0;
    while (dirent* entry = readdir(handle)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (SameIgnoringCase(name, component) && (found.empty() || name < found)) found = name;
        if (++seen >= kMaxEntries) break;
    }
    closedir(handle);
    return found;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Iterative wildcard match with one backtracking point: "*" any run, "?" any one character.
bool Glob(std::string_view name, std::string_view mask) {
    size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

uint8_t AttributesOf(const std::string& name, const struct stat& info) {
    uint8_t attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= faHidden;
    return attributes;
}

}  // namespace

std::string ResolveExistingPath(const std::string& path) {
    if (path.empty()) return std::string();
    if (Exists(path)) return path;
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t position = 0;
    while (position <= path.size()) {
        size_t slash = path.find('/', position);
        if (slash == std::string::npos) slash = path.size();
        std::string component = path.substr(position, slash - position);
        position = slash + 1;
        if (component.empty()) continue;
        std::string exact = Join(resolved, component);
        if (component == "." || component == ".." || Exists(exact)) {
            resolved = exact;
            continue;
        }
        const std::string match = FindIgnoringCase(resolved, component);
        if (match.empty()) return std::string();
        resolved = Join(resolved, match);
    }
    return resolved;
}

bool IsNameForNewFile(std::string_view name) {
    return !name.empty() && name.find_first_of("*?") == std::string_view::npos;
}

bool FileExists(const std::string& path) {
    std::string resolved = ResolveExistingPath(path);
    struct stat info;
    return !resolved.empty() && stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    std::string resolved = ResolveExistingPath(path);
    struct stat info;
    return !resolved.empty() && stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*" || mask == "*") return true;
    if (Glob(name, mask)) return true;
    // "name.*" also finds "name" without an extension, as the DOS services do.
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*")
        return Glob(name, mask.substr(0, mask.size() - 2));
    return false;
}

bool FindFirst(const std::string& pathAndMask, uint8_t attributes, FindSearch& search, FoundEntry& found) {
    search = FindSearch{};
    size_t slash = pathAndMask.rfind('/');
    std::string dir =
        slash == std::string::npos ? std::string() : pathAndMask.substr(0, slash == 0 ? 1 : slash);
    std::string mask = slash == std::string::npos ? pathAndMask : pathAndMask.substr(slash + 1);
    if (mask.empty()) mask = "*.*";
    if (!dir.empty()) {
        dir = ResolveExistingPath(dir);
        if (dir.empty()) return false;
    }
    DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
    if (!handle) return false;
    while (dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (!MatchesMask(name, mask)) continue;
        struct stat info;
        if (stat(Join(dir, name).c_str(), &info) != 0) continue;  // a dangling link
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
        uint8_t entryAttributes = AttributesOf(name, info);
        // Directories and hidden entries are found only when asked for; files always.
        if (entryAttributes & (faDirectory | faHidden | faSystem) & ~attributes) continue;
        search.entries.push_back(FoundEntry{name, entryAttributes, static_cast<int64_t>(info.st_size)});
        if (search.entries.size() >= kMaxEntries) break;
    }
    closedir(handle);
    std::sort(search.entries.begin(), search.entries.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    return FindNext(search, found);
}

bool FindNext(FindSearch& search, FoundEntry& found) {
    if (search.next >= search.entries.size()) return false;
    found = search.entries[search.next++];
    return true;
}

}  // namespace host
