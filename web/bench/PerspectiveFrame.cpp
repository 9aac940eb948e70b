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

#include "bench/CapacitySphere.h"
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

int main() {
    constexpr int kMode = 3;  // 640 x 480, 256 colours
    host::headless::ResetHost();
    ResetPalette();
    ResetDriverState();
    if (!SelectDriver(*ModeDescriptor(kMode))) {
        std::printf("perspective-frame: mode %d is not available\n", kMode);
        return 1;
    }
    std::unique_ptr<Model> model = bench_models::CapacitySphere();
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
