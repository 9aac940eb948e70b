// The driver slots against memset of the same framebuffer, measured in the same run: every
// benchmark reports vs_memset, the time of one iteration divided by the time memset takes to
// fill the whole framebuffer once. Configurations: the 16-colour driver at 640 x 480 and
// 1024 x 768, the 256-colour driver at 1024 x 768.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gfx/DriverTable.h"
#include "host/Display.h"
#include "host/Headless.h"
#include "records/UiFont.h"

namespace {

struct Config {
    const char* name;
    DriverDescriptor mode;
};

// 1024 x 768 in 16 colours is not one of the program's modes: the planar driver is set up on the
// host's 1024 x 768 framebuffer (VESA 105h) to compare it with the banked one at the same size.
const Config kConfigs[] = {
    {"Vga16/640x480", {dkPlanar16, 0x12, 16, 640, 480, 4}},
    {"Vga16/1024x768", {dkPlanar16, 0x69, 16, 1024, 768, 4}},
    {"Vesa256/1024x768", {dkBanked256, 0x05, 256, 1024, 768, 1}},
};

constexpr int kCount = 10000;

bool Select(const Config& config) {
    host::headless::ResetHost();
    if (!SelectDriver(config.mode)) return false;
    // A font with something in every glyph, so text costs what real text costs.
    std::vector<uint8_t> file(kUiFontFileSize);
    file[0] = 16;
    std::mt19937 random(7);
    for (size_t i = 1; i < file.size(); ++i) file[i] = static_cast<uint8_t>(random() & 0xFE);
    LoadUiFontData(file.data(), file.size());
    return true;
}

// Seconds memset takes to fill the framebuffer once (best of a few runs).
double MemsetSeconds() {
    const host::Framebuffer fb = host::CurrentFramebuffer();
    const size_t bytes = static_cast<size_t>(fb.pitchBytes) * fb.heightPx;
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::memset(fb.pixels, run & 0x0F, bytes);
        benchmark::ClobberMemory();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void Run(benchmark::State& state, const Config& config, const std::function<void()>& body) {
    if (!Select(config)) {
        state.SkipWithError("mode not available in this build");
        return;
    }
    const double memsetSeconds = MemsetSeconds();
    double total = 0;
    int64_t iterations = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        benchmark::ClobberMemory();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
        ++iterations;
    }
    state.counters["vs_memset"] = total / static_cast<double>(iterations) / memsetSeconds;
    state.counters["memset_us"] = memsetSeconds * 1e6;
}

struct Shapes {
    std::vector<int16_t> lines;      // x1, y1, x2, y2
    std::vector<int16_t> triangles;  // x1, y1, x2, y2, x3, y3
    std::vector<uint8_t> colours;    // c1, c2, c3 per triangle
    std::vector<std::string> strings;
};

// Lines reach half a screen beyond every edge, so many are clipped; triangles have legs of
// about 20 pixels (about 200 pixels each); strings are 20 printable characters.
Shapes MakeShapes(int width, int height, int colours) {
    Shapes s;
    std::mt19937 random(12345);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < kCount; ++i) {
        for (int k = 0; k < 2; ++k) {
            s.lines.push_back(static_cast<int16_t>(uniform(-width / 2, width * 3 / 2)));
            s.lines.push_back(static_cast<int16_t>(uniform(-height / 2, height * 3 / 2)));
        }
        const int x = uniform(0, width - 21), y = uniform(0, height - 21);
        const int16_t t[6] = {static_cast<int16_t>(x),
                              static_cast<int16_t>(y),
                              static_cast<int16_t>(x + 20),
                              static_cast<int16_t>(y + uniform(0, 20)),
                              static_cast<int16_t>(x + uniform(0, 20)),
                              static_cast<int16_t>(y + 20)};
        s.triangles.insert(s.triangles.end(), t, t + 6);
        for (int k = 0; k < 3; ++k) s.colours.push_back(static_cast<uint8_t>(uniform(0, colours - 1)));
        std::string text;
        for (int k = 0; k < 20; ++k) text += static_cast<char>(uniform(32, 126));
        s.strings.push_back(text);
    }
    return s;
}

void Register(const Config& config) {
    const std::string name = config.name;
    const int w = config.mode.width, h = config.mode.height;
    const auto shapes = std::make_shared<Shapes>(MakeShapes(w, h, config.mode.colours));
    benchmark::RegisterBenchmark(("Memset/" + name).c_str(), [config](benchmark::State& state) {
        Run(state, config, [] {
            const host::Framebuffer fb = host::CurrentFramebuffer();
            std::memset(fb.pixels, 3, static_cast<size_t>(fb.pitchBytes) * fb.heightPx);
        });
    });
    benchmark::RegisterBenchmark(
        ("FillRectFullScreen/" + name).c_str(), [config, w, h](benchmark::State& state) {
            Run(state, config, [w, h] {
                FillColour = 3;
                Driver.FillRect(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1));
            });
        });
    benchmark::RegisterBenchmark(("ClearScreen/" + name).c_str(), [config](benchmark::State& state) {
        Run(state, config, [] {
            FillColour = 2;
            Driver.ClearScreen();
        });
    });
    benchmark::RegisterBenchmark(("Lines10000/" + name).c_str(), [config, shapes](benchmark::State& state) {
        Run(state, config, [shapes] {
            const int16_t* p = shapes->lines.data();
            for (int i = 0; i < kCount; ++i, p += 4) Driver.DrawLine(p[0], p[1], p[2], p[3]);
        });
    });
    benchmark::RegisterBenchmark(("Triangles10000/" + name).c_str(),
                                 [config, shapes](benchmark::State& state) {
                                     Run(state, config, [shapes] {
                                         const int16_t* p = shapes->triangles.data();
                                         for (int i = 0; i < kCount; ++i, p += 6)
                                             Driver.FillTriangle(p[0], p[1], p[2], p[3], p[4], p[5]);
                                     });
                                 });
    benchmark::RegisterBenchmark(
        ("SmoothTriangles10000/" + name).c_str(), [config, shapes](benchmark::State& state) {
            Run(state, config, [shapes] {
                const int16_t* p = shapes->triangles.data();
                const uint8_t* c = shapes->colours.data();
                for (int i = 0; i < kCount; ++i, p += 6, c += 3) {
                    Driver.FillTriangleSmooth(p[0], p[1], p[2], p[3], p[4], p[5], c[0], c[1], c[2]);
                }
            });
        });
    benchmark::RegisterBenchmark(("Strings10000/" + name).c_str(),
                                 [config, shapes, w, h](benchmark::State& state) {
                                     Run(state, config, [shapes, w, h] {
                                         for (int i = 0; i < kCount; ++i) {
                                             Driver.DrawText(static_cast<int16_t>(i * 37 % (w - 100)),
                                                             static_cast<int16_t>(i * 13 % (h - 16)),
                                                             shapes->strings[static_cast<size_t>(i)]);
                                         }
                                     });
                                 });
}

const bool registered = [] {
    for (const Config& config : kConfigs) Register(config);
    return true;
}();

}  // namespace
