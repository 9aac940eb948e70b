// StrokeFont: one vector font of the ".chr" kind, read into a decoded stroke list per character.
//
// The 3D text tool turns the strokes into vertices, joins and line polygons (MakeText); nothing
// here draws on the screen. The application owns the one loaded font ("simp.chr" at start-up,
// replaced by the "Load font" command).
//
// File layout (little-endian): a 128-byte text header that is skipped, then at 128 the signature
// "+", the character count (16-bit, low byte used), one unused byte, the first character code,
// the stroke data offset (16-bit, not used: the stroke data is taken to follow the width table),
// the scan flag, the top, baseline and descender distances and five unused bytes; at 144 one
// 16-bit stroke offset per character, then one advance width per character, then the stroke
// data. A stroke word is two bytes: x in bits 0-6 and opcode bit A in bit 7 of the first, a
// 7-bit signed y and opcode bit B in bit 7 of the second; the operation is 2*A + B.
//
// A font file is outside input: the decoder refuses (returns false, leaving the font as it was)
// any file that is too short for its tables, whose character range runs past code 255, whose
// stroke offsets or stroke lists run past the end of the data, or that never ends a glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Operations of a decoded stroke.
enum StrokeOperation : uint8_t {
    soEnd = 0,   // ends the character (counted in StrokeCount)
    soScan = 1,  // carried along, not interpreted
    soMove = 2,  // moves the pen to (X, Y)
    soDraw = 3,  // draws a line from the pen to (X, Y)
};

struct Stroke {
    uint8_t Operation = soEnd;
    uint8_t X = 0;  // 0..127, the seven x bits taken unsigned
    // Top minus the seven y bits taken as a signed value, so y grows downward from the top of
    // the capitals. Held in 16 bits: top (-128..127) minus y (-64..63) does not fit a byte.
    int16_t Y = 0;
};

struct StrokeGlyph {
    uint16_t StrokeCount = 0;     // includes the terminating stroke of operation soEnd
    std::vector<Stroke> Strokes;  // StrokeCount entries
};

struct StrokeFont {
    uint8_t First = 0;                   // code of the first character
    uint8_t Count = 0;                   // number of characters
    int8_t Top = 0;                      // origin to the top of a capital
    uint8_t Baseline = 0;                // origin to the baseline
    int8_t Descender = 0;                // origin to the bottom of a descender
    std::array<StrokeGlyph, 256> Glyph;  // only First .. First + Count - 1 are filled
    std::array<uint8_t, 256> Width{};    // advance widths, the same codes filled
};

// Offsets into a font file.
inline constexpr size_t kStrokeFontHeaderBytes = 128;
inline constexpr size_t kStrokeFontTablesOffset = 144;
// Larger files are refused as the program would run out of memory for the stroke data.
inline constexpr size_t kStrokeFontMaxFileBytes = 1 << 20;

// Reads the file into the font; true on success. On failure the font is left as it was.
bool LoadStrokeFont(const std::string& fileName, StrokeFont& font);

// Decodes a whole font file held in memory; true on success, the font untouched on failure.
bool DecodeStrokeFont(std::span<const uint8_t> file, StrokeFont& font);

// Releases the stroke lists of characters First .. First + Count - 1.
void FreeStrokeFont(StrokeFont& font);
