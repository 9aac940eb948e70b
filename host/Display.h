// The display adapter: what the BIOS video services, the VESA BIOS and the VGA registers give
// the graphics drivers and the palette. The adapter holds one 8-bit indexed framebuffer of the
// current mode (values 0-15 in the 16-colour modes, where palette register i selects DAC entry
// i once the driver has programmed the attribute controller) and the 256-entry DAC of 6-bit
// components. The backend (window or headless) presents the framebuffer through the DAC.
//
// Written by: the graphics drivers (pixels, modes), the palette module (DAC). Read by: the
// backend when it presents a frame, tests through the same calls.
#pragma once

#include <cstdint>

namespace host {

// BIOS video modes the drivers use (INT 10h function 0).
inline constexpr uint8_t kTextMode = 0x03;       // 80 x 25 colour text
inline constexpr uint8_t kVga640x480x16 = 0x12;  // 640 x 480, 16 colours

// VESA modes (function 4F02h): 100h + n.
inline constexpr uint16_t kVesa640x480x256 = 0x101;
inline constexpr uint16_t kVesa800x600x16 = 0x102;
inline constexpr uint16_t kVesa800x600x256 = 0x103;
inline constexpr uint16_t kVesa1024x768x256 = 0x105;

struct Framebuffer {
    uint8_t* pixels = nullptr;  // row-major, one byte per pixel; null in text mode
    int widthPx = 0;
    int heightPx = 0;
    int pitchBytes = 0;  // distance between rows (equal to widthPx)
    int colours = 0;     // 16 or 256
};

// Sets a BIOS video mode: kTextMode or kVga640x480x16. Any other number fails.
bool SetBiosVideoMode(uint8_t mode);

// The VESA BIOS's controller information call (4F00h): true when VESA is present. The host
// answers true unless VESA has been switched off with SetVesaPresent(false).
bool VesaPresent();
void SetVesaPresent(bool present);

// Sets a VESA mode (4F02h): one of the kVesa* modes above. Fails without VESA or for others.
bool SetVesaMode(uint16_t mode);

// The framebuffer of the current graphics mode. Its contents are cleared to 0 and the DAC is
// loaded with the standard VGA default palette at every mode change.
Framebuffer CurrentFramebuffer();

// True while a graphics mode (not text mode) is set.
bool InGraphicsMode();

// The DAC: 256 entries of 6-bit red, green, blue (0..63). Values above 63 are masked to 6 bits,
// as the hardware does.
void WriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void ReadDac(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// BIOS read dot (INT 10h function 0Dh): the colour index at (x, y); 0 outside the screen.
uint8_t ReadDot(int x, int y);

// Waits for the start of the next vertical retrace. The backend presents the picture here.
void WaitRetrace();

// Shows the current framebuffer now (the backend also does so when input is polled).
void PresentFrame();

}  // namespace host
