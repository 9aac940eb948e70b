/*
 * Reads a binary file byte by byte through a memory buffer, refilling it from the stream only when
 * it runs out. OpenBuffered records the size and sets up the buffer, ReadByte does the refilling
 * and counting, and ReadBlock is built on it. BufferedSeek throws the buffered bytes away by
 * marking them as used. Reading past the end, or from a closed file, gives zeros and sets atEnd
 * instead of failing.
 */
#include "ui/BufferedFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/Disk.h"

// The open file underneath: opened for binary reading, with its size, positioned reads and seeks.
struct BufferedSource {
    std::FILE* stream = nullptr;
    ~BufferedSource() {
        if (stream) std::fclose(stream);
    }
    bool Open(const std::string& name) {
        stream = std::fopen(name.c_str(), "rb");
        return stream != nullptr;
    }
    // Measures by seeking to the end and then returns to the start, where the first read must
    // begin. A failure counts as an empty file, and larger sizes are capped at INT32_MAX.
    int32_t Size() {
        if (std::fseek(stream, 0, SEEK_END) != 0) return 0;
        long size = std::ftell(stream);
        std::fseek(stream, 0, SEEK_SET);
        if (size < 0) return 0;
        return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
    }
    // Reads up to count bytes; returns how many arrived.
    int Read(uint8_t* destination, int count) {
        return static_cast<int>(std::fread(destination, 1, static_cast<size_t>(count), stream));
    }
    void Seek(int32_t offset) { std::fseek(stream, offset, SEEK_SET); }
};

// Defaulted here because destroying the owned BufferedSource needs its complete type.
BufferedFile::BufferedFile() = default;
BufferedFile::~BufferedFile() = default;
BufferedFile::BufferedFile(BufferedFile&&) noexcept = default;
BufferedFile& BufferedFile::operator=(BufferedFile&&) noexcept = default;

// Whatever the object had open is closed first, so after a failed open it is closed, not still on
// the old file.
bool OpenBuffered(const std::string& name, BufferedFile& file) {
    CloseBuffered(file);
    auto source = std::make_unique<BufferedSource>();
    if (!source->Open(name)) return false;
    file.fileSize = source->Size();
    file.remaining = file.fileSize;
    const int32_t freeBytes = std::max<int32_t>(host::FreeMemoryBytes(), 0);
    // The smallest of the three wins, so a 100-byte file takes only 100 bytes. The cast relies on
    // kBufferedFileCapacity fitting 16 bits.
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

// atEnd is set by the first read past the end, not by the read that returns the last byte. After a
// refill pos counts the bytes used and cursor is the index of the current one, so cursor = pos -
// 1.
uint8_t ReadByte(BufferedFile& file) {
    if (file.remaining <= 0 || file.atEnd || !file.source || file.bufSize == 0) {
        file.atEnd = true;
        return 0;
    }
    if (file.pos >= file.len) {
        file.len = static_cast<uint16_t>(std::min<int32_t>(file.remaining, file.bufSize));
        const int got = file.source->Read(file.buffer.get(), file.len);
        // A file that shrank under us reads as zeros rather than stale buffer contents.
        if (got < file.len) std::memset(file.buffer.get() + std::max(got, 0), 0, file.len - std::max(got, 0));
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
    // The offset of the byte last returned, not of the next one: after a first read with len = 4
    // this is 4 - 4 + 1 - 1 = 0. Right after opening it is -1.
    return file.filePosition - file.len + file.pos - 1;
}

void BufferedSeek(BufferedFile& file, int32_t offset) {
    if (!file.source) return;
    offset = std::clamp<int32_t>(offset, 0, file.fileSize);
    file.source->Seek(offset);
    file.filePosition = offset;
    file.remaining = file.fileSize - offset;
    file.len = static_cast<uint16_t>(std::min<int32_t>(file.remaining, file.bufSize));
    // Makes the buffer look used up, so the next ReadByte refills from the new offset.
    file.pos = file.len;
    file.cursor = 0;
    file.atEnd = false;
}

// Leaves the state in which ReadByte returns zeros; closing twice does no harm.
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
