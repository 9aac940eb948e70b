// PCX pictures: the warning picture of the message boxes and the heightmap pictures. LoadPicture
// decodes a ZSoft PCX file into a new ImageBuffer through the driver's image target, optionally
// translating the picture's colours into palette entries handed out by AllocColour. Only 8-bit
// pictures have their pixels decoded; a picture of 4 bits per pixel or less yields an image
// whose pixels stay unfilled (its header palette is still allocated when translation is asked).
//
// A PCX file is outside input. A run reaching past the end of its row is cut at the row end,
// pixels beyond the image width are dropped, a file that ends early leaves the rest of the image
// at 0, and sizes that cannot make a sensible image (an inverted or zero extent, a width beyond
// kPictureMaxWidth, more than kPictureMaxRows rows, too little free memory) or a file shorter
// than its header give no image. An 8-bit picture without its 256-colour palette keeps its raw
// values even when translation is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct ImageBuffer;

// The mode argument of LoadPicture: an image kind in bits 0-1 and the translation flag in bit 2.
using PictureMode = uint8_t;
inline constexpr PictureMode pmKindByDisplay = 0x00;  // one byte per pixel above 16 colours, else planar
inline constexpr PictureMode pmPlanar = 0x01;         // planar 16-colour image (kind 1)
inline constexpr PictureMode pmBytePerPixel = 0x02;   // one byte per pixel (kind 2)
inline constexpr PictureMode pmKindMask = 0x03;       // kind 3 is taken as pmKindByDisplay
inline constexpr PictureMode pmTranslate = 0x04;  // pixel values become the palette entries of their colours

// Size of the PCX header and of the 256-colour palette block (marker byte 12 and 256 triples)
// that ends an 8-bit picture.
inline constexpr int kPcxHeaderSize = 128;
inline constexpr int kPcxPaletteBlockSize = 769;
// The largest pictures accepted: the rows the image row-offset tables have room for, and an even
// width that screen coordinates can still address.
inline constexpr int kPictureMaxRows = 800;
inline constexpr int kPictureMaxWidth = 32766;

// Start-up's warning picture ("warn.pcx", kind by display, translated) and the heightmap tool's
// picture (raw values, one byte per pixel).
inline constexpr PictureMode kWarningPictureMode = pmKindByDisplay | pmTranslate;
inline constexpr PictureMode kHeightmapPictureMode = pmBytePerPixel;

// The decoded picture, or null when the file is missing, unusable or memory is short.
std::unique_ptr<ImageBuffer> LoadPicture(const std::string& fileName, PictureMode mode);
