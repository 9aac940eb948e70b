// The graphics driver interface: one table of drawing slots that SelectDriver fills at start-up
// with the routines of the driver for the chosen mode, the table of selectable modes, and the
// screen globals that every drawing routine reads.
//
// Module-wide state. Written by: SelectDriver (everything), the toolkit (ClipRect), every
// caller of a slot (DrawColour, FillColour, WriteMode, the styles, set directly before a call;
// the slots never change them). Read by: the drivers, the 2D primitives, the renderers and the
// toolkit. ResetDriverState puts it all back to the state before the first SelectDriver.
//
// Coordinates are signed 16-bit screen pixels, (0, 0) at the top left, y growing downward. A
// clipped slot touches nothing outside ClipRect.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "records/ImageBuffer.h"
#include "records/Rect.h"

// ---- graphics modes ---------------------------------------------------------------------------

inline constexpr uint8_t dkPlanar16 = 1;   // 16-colour planar VGA driver
inline constexpr uint8_t dkBanked256 = 5;  // 256-colour VESA banked driver

struct DriverDescriptor {
    uint8_t kind = 0;         // dkPlanar16 or dkBanked256; other kinds have no driver
    uint8_t mode = 0;         // passed to InitMode
    uint16_t colours = 0;     // 16 or 256
    uint16_t width = 0;       // pixels
    uint16_t height = 0;      // pixels
    uint8_t colourShift = 0;  // 4 for 16 colours, 1 for 256; kept with the mode, used by no driver
};

// The modes of the command-line option "v"n, n = 1..6 at index n - 1. Mode 6 names a driver
// kind that does not exist.
inline constexpr int kModeCount = 6;
extern const std::array<DriverDescriptor, kModeCount> DriverModes;
// The mode selected when the command line names none.
inline constexpr int kDefaultMode = 1;
// The descriptor of mode n (1..6), or null for any other n.
const DriverDescriptor* ModeDescriptor(int n);

// ---- screen globals -----------------------------------------------------------------------------

// Raster operations of WriteMode (the VGA function-select values).
inline constexpr uint8_t wmReplace = 0;
inline constexpr uint8_t wmAnd = 8;
inline constexpr uint8_t wmOr = 16;
inline constexpr uint8_t wmXor = 24;

// Rows the row-offset tables have room for (entries 0..kMaxScreenRows).
inline constexpr int kMaxScreenRows = 800;

extern uint8_t DriverKind;  // kind of the installed driver, 0 before selection
extern uint8_t DriverMode;  // mode byte of the installed driver
extern uint16_t ColourCount;
extern int16_t ScreenWidth;
extern int16_t ScreenHeight;
extern uint8_t* VideoMemory;  // the host framebuffer of the mode (one byte per pixel)
extern int VideoPitch;        // bytes between rows of VideoMemory
extern int16_t BytesPerLine;  // byte distance between rows of the mode: width, or width / 8 for kind 1
extern uint32_t ScreenBytes;  // ScreenHeight * BytesPerLine
// Entry y = y * BytesPerLine for y = 0..ScreenHeight.
extern std::array<uint32_t, kMaxScreenRows + 1> RowOffset;
extern Rect ScreenRect;     // (0, 0, width - 1, height - 1)
extern Rect ClipRect;       // inclusive; every clipped slot draws only inside it
extern uint8_t DrawColour;  // lines, pixels, glyphs and text
extern uint8_t FillColour;  // rectangles, triangles and screen clearing
extern uint8_t WriteMode;   // wmReplace, wmAnd, wmOr or wmXor
// The 8-bit line pattern repeated in both bytes; 0xFFFF is solid.
extern uint16_t LineStyle;
// One byte per row of an 8 x 8 pattern, row index y mod 8, bit 7 - (x mod 8) for column x.
extern std::array<uint8_t, 8> FillPattern;
extern bool FillPatternSolid;  // all eight pattern bytes are 0xFF
// The zero bits of the line style or fill pattern are drawn too, in the other colour.
extern bool StyleOpaque;

// Saves ClipRect (and optionally sets a new one) and puts it back when the scope ends, on every
// path out of it.
class ClipScope {
  public:
    ClipScope() : saved_(ClipRect) {}
    explicit ClipScope(const Rect& clip) : saved_(ClipRect) { ClipRect = clip; }
    ~ClipScope() { ClipRect = saved_; }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    // ClipRect as it was when the scope began.
    const Rect& saved() const { return saved_; }

  private:
    Rect saved_;
};

// ---- the driver table -----------------------------------------------------------------------

struct DriverTable {
    // Sets the video mode and programs the adapter; true on success.
    bool (*InitMode)(uint8_t mode) = nullptr;
    // FillColour; corners in any order; clipped.
    void (*FillRect)(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = nullptr;
    // Colour index interpolated from the vertex values c1..c3; clipped.
    void (*FillTriangleSmooth)(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                               uint8_t c1, uint8_t c2, uint8_t c3) = nullptr;
    // FillColour; the top row one edge step in, the bottom row not drawn; clipped.
    void (*FillTriangle)(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3) = nullptr;
    // DrawColour, both end points included; clipped.
    void (*DrawLine)(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = nullptr;
    // Run x1..x2 (either order) in DrawColour; clipped.
    void (*DrawHLine)(int16_t x1, int16_t x2, int16_t y) = nullptr;
    // Run y1..y2 (either order) in DrawColour; clipped.
    void (*DrawVLine)(int16_t x, int16_t y1, int16_t y2) = nullptr;
    // The whole screen in FillColour; not clipped.
    void (*ClearScreen)() = nullptr;
    // One pixel in DrawColour; clipped.
    void (*PutPixel)(int16_t x, int16_t y) = nullptr;
    // The colour index at (x, y); not clipped; 0 outside the screen.
    uint8_t (*GetPixel)(int16_t x, int16_t y) = nullptr;
    // A string in the interface font, top-left of the first glyph at (x, y); clipped.
    void (*DrawText)(int16_t x, int16_t y, std::string_view text) = nullptr;
    // count characters from a byte array, as DrawText; clipped.
    void (*DrawChars)(int16_t x, int16_t y, const char* chars, int count) = nullptr;
    // One glyph 8 pixels wide, rows high: set bits in DrawColour, clear bits untouched; clipped.
    void (*DrawGlyph)(int16_t x, int16_t y, const uint8_t* bitmap, int rows) = nullptr;
    // A one-bit bitmap bytesPerRow * 8 pixels wide, as DrawGlyph; clipped.
    void (*DrawMask)(int16_t x, int16_t y, const uint8_t* bitmap, int bytesPerRow, int rows) = nullptr;
    // An ImageBuffer with its top-left at (x, y); clipped. A planar image may be realigned in
    // place (its bitShift changes), hence not const.
    void (*PutImage)(int16_t x, int16_t y, ImageBuffer& image) = nullptr;
};

// The installed driver. Empty until SelectDriver succeeds; nothing may draw before that.
extern DriverTable Driver;

// ---- the image target -------------------------------------------------------------------------

// Sets pixel (x, y) of the current image target to DrawColour; nothing happens outside the
// image. Null until SelectImageTarget.
extern void (*ImagePutPixel)(int16_t x, int16_t y);

// Makes image the target of ImagePutPixel (kind 1: four bit planes; kind 2: a byte per pixel).
// The image must outlive its use as the target. Images of any height are served.
void SelectImageTarget(ImageBuffer& image);

// ---- selection and styles -----------------------------------------------------------------

// Installs the driver of d's kind and its mode: the screen globals, ClipRect := ScreenRect,
// the palette table, FillColour 0, DrawColour ColourCount - 1, WriteMode 0, plain styles, a
// cleared screen. False when the kind has no driver (nothing changes then; vorlin-lite has no
// 256-colour driver) or when the mode cannot be set.
bool SelectDriver(const DriverDescriptor& d);

// Releases the palette table and returns to the 80 x 25 colour text mode.
void RestoreTextMode();

// Line style := pattern in both bytes; StyleOpaque := opaque.
void SetLineStyle(uint8_t pattern, bool opaque);
// Copies the eight pattern rows, solid when every byte is 0xFF; StyleOpaque := opaque.
void SetFillPattern(const uint8_t rows[8], bool opaque);
// Opaque off, solid fill pattern, solid line style.
void ResetStyles();

// Waits for the start of the next vertical retrace.
void WaitRetrace();

// Blanks the glyph table of the interface font before a font is loaded.
void ClearFont();

// Back to the state before the first SelectDriver: an empty table, zeroed globals (tests).
void ResetDriverState();
