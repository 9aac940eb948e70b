/*
 * Delivers a file byte by byte from a buffer that is refilled whenever its contents run out.
 * OpenBuffered and BufferedSeek do not read; they set pos equal to len, which makes the next
 * ReadByte fetch a block. remaining decides when the data ends, while filePosition, len and pos
 * together locate the last byte delivered.
 */
#include "records/BufferedFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "host/Disk.h"

// The open file underneath: the host's file opened for reading.
struct BufferedSource {
    host::File file;
};

// These are defined here because unique_ptr needs the complete BufferedSource to delete it.
BufferedFile::BufferedFile() = default;
BufferedFile::~BufferedFile() = default;
BufferedFile::BufferedFile(BufferedFile&&) noexcept = default;
BufferedFile& BufferedFile::operator=(BufferedFile&&) noexcept = default;

bool OpenBuffered(const std::string& name, BufferedFile& file) {
    // Closing first means a failed open leaves the record closed and empty.
    CloseBuffered(file);
    auto source = std::make_unique<BufferedSource>();
    if (!source->file.Open(name, host::FileAccess::read)) return false;
    const int64_t size = source->file.Size();
    file.fileSize = static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX));
    file.remaining = file.fileSize;
    const int32_t freeBytes = std::max<int32_t>(host::FreeMemoryBytes(), 0);
    file.bufSize =
        static_cast<uint16_t>(std::min({file.fileSize, int32_t{kBufferedFileCapacity}, freeBytes}));
    file.buffer = std::make_unique<uint8_t[]>(std::max<size_t>(file.bufSize, 1));
    // len = pos makes the first read fill the buffer.
    file.len = file.bufSize;
    file.pos = file.bufSize;
    file.cursor = 0;
    file.atEnd = false;
    file.filePosition = 0;
    file.source = std::move(source);
    return true;
}

uint8_t ReadByte(BufferedFile& file) {
    if (file.remaining <= 0 || file.atEnd || !file.source || file.bufSize == 0) {
        file.atEnd = true;
        return 0;
    }
    if (file.pos >= file.len) {
        // The last block may be shorter: with a 20000-byte buffer, a 50000-byte file is read as
        // 20000, 20000 and 10000.
        file.len = static_cast<uint16_t>(std::min<int32_t>(file.remaining, file.bufSize));
        // Read errors are not reported; a file that shrank under us reads as zeros rather than
        // stale buffer contents.
        const int64_t got = std::max<int64_t>(file.source->file.Read(file.buffer.get(), file.len), 0);
        if (got < file.len) std::memset(file.buffer.get() + got, 0, static_cast<size_t>(file.len - got));
        // Advances by len even after a short read, in step with the zeros filled in.
        file.filePosition += file.len;
        file.pos = 1;
        file.cursor = 0;
    } else {
        ++file.pos;
        ++file.cursor;
    }
    --file.remaining;
    return file.buffer[file.cursor];
}

void ReadBlock(BufferedFile& file, uint8_t* destination, int count) {
    for (int i = 0; i < count; ++i) destination[i] = ReadByte(file);
}

int32_t BufferedPos(const BufferedFile& file) {
    // For the first byte of a second 20000-byte block this is 40000 - 20000 + 1 - 1 = 20000.
    return file.filePosition - file.len + file.pos - 1;
}

void BufferedSeek(BufferedFile& file, int32_t offset) {
    if (!file.source) return;
    offset = std::clamp<int32_t>(offset, 0, file.fileSize);
    file.source->file.Seek(offset);
    file.filePosition = offset;
    file.remaining = file.fileSize - offset;
    file.len = static_cast<uint16_t>(std::min<int32_t>(file.remaining, file.bufSize));
    file.pos = file.len;
    file.cursor = 0;
    // Cleared so that reading can resume after an earlier attempt past the end.
    file.atEnd = false;
}

void CloseBuffered(BufferedFile& file) {
    file.source.reset();
    file.buffer.reset();
    file.fileSize = 0;
    file.remaining = 0;
    file.pos = 0;
    file.bufSize = 0;
    file.len = 0;
    file.cursor = 0;
    file.atEnd = false;
    file.filePosition = 0;
}
