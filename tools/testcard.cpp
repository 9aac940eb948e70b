// Draws a test card through the driver table with every 2D primitive and text in the interface
// font, on both drivers, and saves each as a PNG through the headless backend.
//
//   testcard FONT [OUTPUT-PREFIX]   writes PREFIX-vga16.png and PREFIX-vesa256.png
#include <cmath>
#include <cstdio>
#include <string>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "host/Headless.h"
#include "palette/Palette.h"
#include "records/UiFont.h"

namespace {

// Works on the mode that Card has already selected and on shared drawing state (DrawColour,
// FillColour, ClipRect, styles), so each block sets the colours it needs before it draws.
void DrawCard(const char* title) {
    const bool banked = ColourCount > 16;
    FillColour = icFace;
    Driver.ClearScreen();

    // Title and text effects.
    DrawColour = icWhite;
    Driver.DrawText(10, 6, title);
    DrawEmbossedText(10, 26, "Embossed text: The quick brown fox jumps over the lazy dog 0123456789");
    DrawColour = 0;
    DrawTextUnderlined(10, 46, "Underlined: File Edit View Options", 13);
    const char chars[] = "DrawChars: !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    DrawColour = 9;
    // The length is passed separately, and the minus one leaves out the terminating zero that
    // sizeof counts.
    Driver.DrawChars(10, 66, chars, static_cast<int>(sizeof chars - 1));

    // Bevels and frames.
    DrawRaisedBox(10, 90, 110, 130);
    DrawColour = 0;
    Driver.DrawText(30, 102, "Raised");
    DrawSunkenBox(120, 90, 220, 130);
    DrawColour = 0;
    Driver.DrawText(140, 102, "Sunken");
    FillColour = icWhite;
    DrawInsetFace(230, 90, 330, 130);
    DrawToggleBevel(340, 90, 380, 130, false);
    DrawToggleBevel(390, 90, 430, 130, true);
    DrawFrame(440, 90, 520, 130);
    DrawFilledFrame(530, 90, 630, 130);
    DrawColour = icLighterGrey;
    DrawGroove(10, 630, 138);
    DrawColour = 14;
    DrawNestedOutlines(10, 146, 80, 206, 4);

    // Markers and grids.
    DrawColour = 0;
    DrawTextCursor(100, 150, 16);
    DrawColour = 12;
    DrawCrossMarker(130, 160);
    DrawColour = 11;
    DrawXMarker(160, 160);
    DrawColour = icWhite;
    DrawDotGrid(180, 146, 6, 6, 20, 10);
    if (banked) {
        DrawSwatchGrid(310, 146, 8, 4, 32, 8, 0);
    } else {
        DrawSwatchGrid(310, 146, 20, 30, 16, 2, 0);
    }

    // Lines: a fan, line styles (16 colours only) and XOR.
    DrawColour = 10;
    // 24 lines spread over a half circle of radius 80 around (90, 300). The sine is subtracted
    // because y grows downwards: a = 0 ends at (170, 300), and a = 12 points straight up to (90,
    // 220).
    for (int a = 0; a < 24; ++a) {
        const double t = a * 3.14159265 / 24;
        Driver.DrawLine(90, 300, static_cast<int16_t>(90 + 80 * std::cos(t)),
                        static_cast<int16_t>(300 - 80 * std::sin(t)));
    }
    DrawColour = 0;
    for (int i = 0; i < 4; ++i) {
        // The shifts bind tighter than the OR, and the cast keeps the low byte. For i = 1 that is
        // 0x78 | 0x1E0 = 0x1F8, so the style is 0xF8; i = 0 gives 0xF0. The second argument is
        // true for the last style only.
        SetLineStyle(static_cast<uint8_t>(0xF0 >> i | 0x0F << (4 + i)), i == 3);
        FillColour = 15;
        Driver.DrawHLine(190, 300, static_cast<int16_t>(220 + 6 * i));
        Driver.DrawLine(190, static_cast<int16_t>(250 + 6 * i), 300, static_cast<int16_t>(270 + 6 * i));
    }
    // Styles outlast the calls that used them, so they are reset before the fills begin.
    ResetStyles();

    // Fills: pattern, flat and smooth triangles.
    const uint8_t hatch[8] = {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11};
    SetFillPattern(hatch, true);
    FillColour = 13;
    DrawColour = icWhite;
    Driver.FillRect(320, 220, 400, 300);
    ResetStyles();
    FillColour = 9;
    Driver.FillTriangle(410, 300, 470, 220, 520, 290);
    // The last three arguments must suit the colour count: 31 and 40 do not exist among 16
    // colours.
    if (banked) {
        Driver.FillTriangleSmooth(530, 300, 580, 220, 630, 300, 16, 31, 40);
    } else {
        Driver.FillTriangleSmooth(530, 300, 580, 220, 630, 300, 1, 7, 4);
    }

    // Selection feedback.
    DrawColour = 0;
    DrawSelectionHandles(40, 350, 120, 420);
    DrawColour = 14;
    AnimateRotatedOutline(180, 350, 260, 420, 220, 385, 0.6, 0.0, 3, true);
    DrawColour = 10;
    AnimateZoomOutline(Rect{320, 370, 340, 390}, Rect{300, 350, 420, 430}, 4, true);

    // Images and masks.
    auto image = CreateImage(64, 32, banked ? 8 : 4, banked ? ikBytePerPixel : ikPlanar);
    // ImagePutPixel takes no image argument, so the target must be selected before the loop.
    SelectImageTarget(*image);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // With 256 colours the diagonal ramp starts at 16, above the first 16 entries, and
            // reaches 16 + 63 + 31 = 110. With 16 colours the image is made of 8 x 8 blocks: x =
            // 20, y = 9 gives 2 + 1 = 3.
            DrawColour = static_cast<uint8_t>(banked ? 16 + (x + y) % 240 : (x / 8 + y / 8) % 16);
            ImagePutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
        }
    Driver.PutImage(460, 340, *image);
    // 460 lies 4 pixels past a multiple of eight and 533 lies 5 past one, so the planar data is
    // shifted differently.
    Driver.PutImage(533, 340, *image);  // a new alignment for the planar image
    const uint8_t mask[2 * 8] = {0xFF, 0xFF, 0x81, 0x81, 0xBD, 0xBD, 0xA5, 0xA5,
                                 0xA5, 0xA5, 0xBD, 0xBD, 0x81, 0x81, 0xFF, 0xFF};
    DrawColour = 12;
    Driver.DrawMask(460, 390, mask, 2, 8);
    Driver.DrawGlyph(490, 390, UiFont.glyphs[uint8_t('V')], 16);

    // The clip rectangle: a fan cut to a box.
    Assign(ClipRect, 560, 390, 630, 460);
    DrawColour = 11;
    // The fan starts left of the box and ends above it, partly beyond the right screen edge, so
    // only the pieces inside ClipRect may appear.
    for (int i = 0; i < 16; ++i) Driver.DrawLine(500, 470, static_cast<int16_t>(560 + i * 8), 380);
    // ClipRect is global; left as it was, it would cut all later drawing to the box.
    ClipRect = ScreenRect;
    DrawColour = 0;
    DrawOutline(560, 390, 630, 460);
}

// Runs one mode from a fresh host to a saved picture. If the driver can not be selected it returns
// false before anything is drawn or written.
bool Card(int mode, const char* title, const std::string& path) {
    host::headless::ResetHost();
    ResetPalette();
    if (!SelectDriver(*ModeDescriptor(mode))) {
        std::printf("mode %d: I can not use that graphics mode\n", mode);
        return false;
    }
    ReservePalette(0, kInterfaceColours);
    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    DrawCard(title);
    // The picture is taken before the return to text mode, which happens whether or not the save
    // worked.
    const bool saved = host::headless::SavePng(path);
    std::printf("%s: %s\n", path.c_str(), saved ? "written" : "could not be written");
    RestoreTextMode();
    return saved;
}

}  // namespace

// Returns 2 for missing arguments, 1 if either card failed and 0 if both were written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: testcard FONT [OUTPUT-PREFIX]\n");
        return 2;
    }
    ClearFont();
    // A bad font is reported but does not stop the run, since the shapes can still be checked.
    if (!LoadUiFont(argv[1])) std::printf("%s: not a font file; drawing with blank glyphs\n", argv[1]);
    const std::string prefix = argc > 2 ? argv[2] : "testcard";
    bool ok = Card(1, "Vorlin test card: 16-colour driver, 640 x 480", prefix + "-vga16.png");
    // Card stands to the left of && so that the second card is drawn even when the first one
    // failed.
    ok = Card(3, "Vorlin test card: 256-colour driver, 640 x 480", prefix + "-vesa256.png") && ok;
    return ok ? 0 : 1;
}
