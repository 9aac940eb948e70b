// SafeFileWriter: writes a file so that a failure never leaves a short or stale file behind.
//
// Every writer of the program saves through it. The bytes go to a temporary file beside the
// target ("<name>.~vorlin<pid>-<n>"); only when every byte is written, flushed and closed is the
// temporary file renamed over the target. On any failure (full disk, read-only directory or
// file, a name that is a directory) the old file is left untouched and the temporary file is
// removed. A target that exists but is not writable is refused, as opening it for writing would
// have been, instead of being replaced by the rename. The replaced file's permission bits are
// carried over to the new one. A target that is a symbolic link is saved through: the file the
// link points at is the one replaced (created, for a link to a missing file), the link stays.
//
// The target name is resolved as the host's file services resolve names: when the exact name
// does not exist but an entry matches it without regard to case, that entry is the one replaced
// (so saving "CUBE.3D" over "cube.3d" does not leave two files); the directory of a new file is
// resolved the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class SafeFileWriter {
  public:
    SafeFileWriter() = default;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    // Abandons an uncommitted file: the temporary file is removed, the target is untouched.
    ~SafeFileWriter();

    // Creates the temporary file for target. False (and nothing created) when that fails.
    bool Open(const std::string& target);
    // Appends bytes. A failed write is remembered and makes Commit fail.
    void Write(const void* data, size_t count);
    void Write(std::string_view text) { Write(text.data(), text.size()); }
    // Flushes, closes and renames the temporary file over the target. True only when all of it
    // succeeded; otherwise the temporary file is gone and the target is as it was.
    bool Commit();

  private:
    void Abandon();

    int descriptor_ = -1;
    bool failed_ = false;
    std::string target_;
    std::string temporary_;
};

// Writes one whole block of bytes to target through a SafeFileWriter; true on success.
bool WriteWholeFile(const std::string& target, std::string_view bytes);

// The name a save of fileName replaces or creates (see above); "" when its directory does not
// exist, or when the file is new and its name holds a wildcard (see host::IsNameForNewFile).
std::string ResolveTargetName(const std::string& fileName);
