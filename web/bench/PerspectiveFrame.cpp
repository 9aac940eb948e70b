// The perspective frame of a capacity model, timed: the same program runs natively
// (./do bench-web) and in the page bench.html, so the two figures can be put side by side.
// Prints one line: "perspective-frame MODE DISPLAY-MODE MICROSECONDS-PER-FRAME FRAMES".
//
// In the browser it is linked with ASYNCIFY like the program and gives the browser a turn between
// rounds of frames (outside the timing), so the frame's code is instrumented as the program's is.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "gfx/DriverTable.h"
#include "host/BuildConfig.h"
#include "host/Headless.h"
#include "model/Model.h"
#include "numbers/Transform.h"
#include "palette/Palette.h"
#include "render/Projection.h"
#include "render/Renderers.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// A sphere of radius 100 made of 70 x 60 quads (the main build's polygon capacity), with joins
// along its rings, turned and seen from a distance at which it fills most of the screen.
std::unique_ptr<Model> CapacitySphere() {
    constexpr int kAround = 70, kRings = 61;
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    ResetModelState();
    for (int r = 0; r < kRings; ++r) {
        const long double latitude = (r / (long double)(kRings - 1) - 0.5L) * 3.14159265358979L;
        for (int a = 0; a < kAround; ++a) {
            const long double longitude = a * 2 * 3.14159265358979L / kAround;
            Vector3 v;
            SetVector(Real(100 * cosl(latitude) * cosl(longitude)), Real(100 * sinl(latitude)),
                      Real(100 * cosl(latitude) * sinl(longitude)), v);
            model->AddVertex(v);
        }
    }
    for (int r = 0; r + 1 < kRings; ++r)
        for (int a = 0; a < kAround; ++a) {
            const uint16_t p = uint16_t(r * kAround + a), q = uint16_t(r * kAround + (a + 1) % kAround);
            CurrentAttribute = uint8_t(1 + (r + a) % 14);
            model->AddQuad(p, q, uint16_t(q + kAround), uint16_t(p + kAround), pfKeepOrder);
            model->AddJoin(p, q);
        }
    ModelError = 0;
    for (int i = 0; i < 16; ++i) AttributeTable[i].ColourIndex = uint8_t(i);
    BuildTransform(model->ViewMatrix, Real(0.4), Real(0.7), Real(0), Real(0), Real(0), Real(150));
    model->SelectAll();
    return model;
}

}  // namespace

int main() {
    constexpr int kMode = 3;  // 640 x 480, 256 colours
    host::headless::ResetHost();
    ResetPalette();
    ResetDriverState();
    if (!SelectDriver(*ModeDescriptor(kMode))) {
        std::printf("perspective-frame: mode %d is not available\n", kMode);
        return 1;
    }
    std::unique_ptr<Model> model = CapacitySphere();
    const int16_t cx = int16_t(ScreenWidth / 2), cy = int16_t(ScreenHeight / 2);
    auto frame = [&] {
        FillColour = 0;
        Driver.ClearScreen();
        ProjectPerspective(cx, cy, *model);
        DrawInDisplayMode(dmFlatShaded, 10, *model);
    };
    for (int i = 0; i < 5; ++i) frame();  // warm up
    int frames = 0;
    std::chrono::duration<double> took{};
    while (frames < 20 || took.count() < 1.0) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) frame();
        frames += 10;
        took += std::chrono::steady_clock::now() - start;
#ifdef __EMSCRIPTEN__
        emscripten_sleep(0);
#endif
    }
    std::printf("perspective-frame %d %d %.1f %d\n", kMode, int(dmFlatShaded), took.count() * 1e6 / frames,
                frames);
    return 0;
}
