// Bevels and frames: the look of panels, buttons, fields and toggles.
#include <algorithm>

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "gfx/PrimitivesSupport.h"

using namespace primitives;

// Builds shaded edges and boxes from one-pixel runs and fills sent to Driver, steered by the
// globals DrawColour and FillColour. The box functions set FillColour and pass on to the matching
// face function, which fills with whatever colour it finds there. Runs can share corner pixels,
// where the later colour wins, so the order of calls shapes the result. Neither global is
// restored, so callers must set their own colour before drawing on.
void DrawOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    // A box of zero height is just the bottom row; drawing that row twice would cancel it in an
    // XOR write mode.
    if (top != bottom) {
        HLine(left, right, top);
        VLine(right, top + 1, bottom - 1);
        VLine(left, top + 1, bottom - 1);
    }
    HLine(left, right, bottom);
}

void DrawNestedOutlines(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int n) {
    for (int64_t i = 0; i < n; ++i) DrawOutline(C(x1 + i), C(y1 + i), C(x2 - i), C(y2 - i));
}

// The light edge is one pixel wide, the dark edge two: for corners 0 and 9 the fill covers 1 to 7,
// grey lies on 8 and shadow on 9.
void DrawRaisedFace(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Driver.FillRect(C(x1 + 1), C(y1 + 1), C(x2 - 2), C(y2 - 2));
    DrawColour = icLightEdge;
    VLine(x1, y1, y2 - 1);
    HLine(x1, x2 - 1, y1);
    DrawColour = icWhite;
    Driver.PutPixel(x1, y1);
    DrawColour = icGrey;
    VLine(x2 - 1, y1 + 1, y2 - 1);
    HLine(x1 + 1, x2 - 1, y2 - 1);
    DrawColour = icShadow;
    VLine(x2, y1, y2);
    HLine(x1, x2, y2);
}

void DrawRaisedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    FillColour = icFace;
    DrawRaisedFace(x1, y1, x2, y2);
}

void DrawSunkenFace(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Driver.FillRect(C(x1 + 2), C(y1 + 2), x2, y2);
    DrawColour = icDarkGrey;
    VLine(x1 + 1, y1 + 1, y2);
    HLine(x1 + 1, x2, y1 + 1);
    DrawColour = icShadow;
    VLine(x1, y1, y2);
    HLine(x1, x2, y1);
}

void DrawSunkenBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    FillColour = icFace;
    DrawSunkenFace(x1, y1, x2, y2);
}

void DrawInsetFace(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Driver.FillRect(C(x1 + 1), C(y1 + 1), C(x2 - 1), C(y2 - 1));
    DrawColour = icShadow;
    VLine(x1, y1, y2);
    HLine(x1, x2, y1);
    DrawColour = icLightEdge;
    VLine(x2, y1 + 1, y2 - 1);
    HLine(x1 + 1, x2 - 1, y2);
    DrawColour = icHighlight;
    Driver.PutPixel(x2, y2);
}

void DrawToggleBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool pressed) {
    DrawColour = pressed ? icShadow : icLightEdge;
    HLine(x1, x2, y1);
    VLine(x1, y1, y2 - 1);
    // This pair runs second and so takes the top right corner from the first colour.
    DrawColour = pressed ? icLightEdge : icShadow;
    HLine(x1, x2 - 1, y2);
    VLine(x2, y1, y2);
    DrawColour = icWhite;
    if (pressed) {
        Driver.PutPixel(x2, y2);
    } else {
        Driver.PutPixel(x1, y1);
    }
}

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawColour = icFace;
    HLine(x1 + 1, x2 - 2, y1 + 1);
    VLine(x1 + 1, y1 + 1, y2 - 2);
    DrawColour = icLighterGrey;
    HLine(x1 + 1, x2 - 1, y2 - 1);
    VLine(x2 - 1, y1 + 1, y2 - 1);
    DrawColour = icShadow;
    DrawOutline(x1, y1, x2, y2);
}

void DrawFilledFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawFrame(x1, y1, x2, y2);
    FillColour = icLightEdge;
    Driver.FillRect(C(x1 + 2), C(y1 + 2), C(x2 - 2), C(y2 - 2));
}

// The lower line takes the DrawColour the caller set; on return it is icShadow.
void DrawGroove(int16_t x1, int16_t x2, int16_t y) {
    HLine(x1, x2, y + 1);
    DrawColour = icShadow;
    HLine(x1, x2, y);
}
