// A small PNG encoder for screenshots: 8-bit RGB, no filtering, one zlib stream compressed with
// the fixed Huffman codes of deflate and a hash-chained match search. Deterministic: the same
// picture always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// rgb holds widthPx * heightPx triples, row by row from the top.
std::vector<uint8_t> EncodePng(int widthPx, int heightPx, const std::vector<uint8_t>& rgb);

// Writes EncodePng's result; false when the file cannot be written completely.
bool WritePngFile(const std::string& path, int widthPx, int heightPx, const std::vector<uint8_t>& rgb);

// The checksums of the format, for tests.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);

}  // namespace host
