// The disk operating system's services: memory, environment, paths, directories, files and the
// console before graphics start. Paths use the host's separator ("/").
//
// Names are resolved case-insensitively when the exact name does not exist (a name typed in
// another case names the existing file); a created file keeps the caller's spelling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Free heap memory in bytes: what the process may still use, capped to INT32_MAX.
// VORLIN_FREE_MEMORY=N makes it answer N.
int32_t FreeMemoryBytes();

// The value of an environment variable, or "" when it is not set.
std::string GetEnvironment(const char* name);

// The program's own path (the executable's real path), as argument 0 would hold it.
std::string ProgramPath();

// The current directory (no trailing separator except for the root) and its change.
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

// Writes text to standard output as it stands (the caller adds line ends).
void WriteStandardOutput(std::string_view text);

// Waits for one key from the terminal before graphics start (not in a headless run). When
// standard input is not a terminal it consumes one byte if one is there and otherwise returns
// at once; it never hangs.
void WaitForConsoleKey();

// ---- names ----

// The path of an existing entry for a name: the name itself when it exists, otherwise the first
// entry (in byte order) whose components match case-insensitively; "" when none does.
std::string ResolveExistingPath(const std::string& path);

// True when a new file may be given this name (its last component): not empty and without the
// wildcards "*" and "?", which the disk system refuses in the name of a file it creates. A file
// dialog offers its mask ("*.3D") as the name, and Ok on it must not make a file called that.
bool IsNameForNewFile(std::string_view name);

// True when a regular file exists under the name (resolved case-insensitively).
bool FileExists(const std::string& path);

// True when a directory exists under the name (resolved case-insensitively).
bool DirectoryExists(const std::string& path);

// ---- find first / find next ----

// Attribute bits of directory entries.
inline constexpr uint8_t faReadOnly = 0x01;
inline constexpr uint8_t faHidden = 0x02;  // names beginning with "." (except "." and "..")
inline constexpr uint8_t faSystem = 0x04;
inline constexpr uint8_t faVolume = 0x08;
inline constexpr uint8_t faDirectory = 0x10;
inline constexpr uint8_t faArchive = 0x20;  // every regular file

struct FoundEntry {
    std::string name;  // as the file system spells it
    uint8_t attributes = 0;
    int64_t sizeBytes = 0;
};

// One search: the matching entries of a directory, in byte order of their names.
struct FindSearch {
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

// Find first over "dir/mask" (mask alone means the current directory): masks match
// case-insensitively with "*" and "?", "*.*" matches every name and "name.*" also "name".
// Regular files are always found; directories only when attributes has faDirectory, hidden
// entries only with faHidden. False when nothing matches or the directory cannot be read.
bool FindFirst(const std::string& pathAndMask, uint8_t attributes, FindSearch& search, FoundEntry& found);
bool FindNext(FindSearch& search, FoundEntry& found);

// The mask test on its own.
bool MatchesMask(std::string_view name, std::string_view mask);

// ---- files ----

enum class FileAccess { read, write, readWrite };

// An open file. Every operation reports failure in its result (a closed file fails them all);
// the destructor closes.
class File {
  public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing regular file (resolved case-insensitively).
    bool Open(const std::string& path, FileAccess access);
    // Creates a file, or truncates an existing one, for reading and writing. The directory is
    // resolved case-insensitively; an existing file whose name differs only in case is the one
    // overwritten; a new file gets the name as given, if IsNameForNewFile allows it.
    bool Create(const std::string& path);

    bool IsOpen() const { return descriptor_ >= 0; }
    // Bytes read (0 at the end of the file), or -1 on failure.
    int64_t Read(void* buffer, int64_t count);
    // Bytes written (all of them on success), or -1 on failure.
    int64_t Write(const void* buffer, int64_t count);
    bool Seek(int64_t offset);  // from the start
    int64_t Position() const;   // -1 on failure
    int64_t Size() const;       // -1 on failure
    bool Close();
    const std::string& Path() const { return path_; }  // the name actually opened

  private:
    int descriptor_ = -1;
    std::string path_;
};

}  // namespace host
