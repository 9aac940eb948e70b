// A byte-at-a-time reader over a heap buffer of up to 20000 bytes, for the picture loader and the
// RenderWare script reader. Reading never fails: a byte asked for past the end of the file is 0
// and sets atEnd, so readers detect the end by atEnd or by counting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The open file underneath (defined by BufferedFile.cpp).
struct BufferedSource;

inline constexpr int kBufferedFileCapacity = 20000;

struct BufferedFile {
    BufferedFile();
    ~BufferedFile();
    BufferedFile(BufferedFile&&) noexcept;
    BufferedFile& operator=(BufferedFile&&) noexcept;
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    int32_t fileSize = 0;   // bytes in the file when it was opened
    int32_t remaining = 0;  // bytes of the file not yet delivered
    uint16_t pos = 0;       // 1-based index of the last delivered byte in the buffer
    uint16_t bufSize = 0;   // capacity of the buffer
    uint16_t len = 0;       // bytes currently in the buffer
    std::unique_ptr<uint8_t[]> buffer;
    uint16_t cursor = 0;       // index in buffer of the last delivered byte
    bool atEnd = false;        // a read was attempted with nothing left
    int32_t filePosition = 0;  // offset in the file after the last buffer fill
    std::unique_ptr<BufferedSource> source;
};

// False when the file does not exist (or cannot be opened). Otherwise opens it with a buffer of
// min(file size, 20000, free memory) bytes; the first read fills it.
bool OpenBuffered(const std::string& name, BufferedFile& file);

// The next byte of the file, or 0 with atEnd set when none is left.
uint8_t ReadByte(BufferedFile& file);

// count calls of ReadByte, stored in order at destination.
void ReadBlock(BufferedFile& file, uint8_t* destination, int count);

// Zero-based file offset of the byte delivered last (-1 before the first read).
int32_t BufferedPos(const BufferedFile& file);

// Moves to offset (held to 0..file size); the next read refills the buffer there.
void BufferedSeek(BufferedFile& file, int32_t offset);

// Frees the buffer and closes the file. Safe on a file that is not open.
void CloseBuffered(BufferedFile& file);
