// The toolkit's two hot paths: repainting a window that others partly cover (the region cut by
// every view in front, then one Draw per visible rectangle) and routing mouse events through a
// tree of views to the front-most one under the pointer.
#include <benchmark/benchmark.h>

#include <memory>

#include "gfx/DriverTable.h"
#include "host/Headless.h"
#include "palette/Palette.h"
#include "records/UiFont.h"
#include "ui/EventLoop.h"
#include "ui/Group.h"
#include "ui/Input.h"
#include "ui/PatternBox.h"
#include "ui/Window.h"

namespace {

bool SelectScreen() {
    host::headless::ResetHost();
    ResetPalette();
    ResetDriverState();
    ResetInputState();
    ResetToolkitState();
    ResetUiFont();
    if (!SelectDriver(*ModeDescriptor(1))) return false;
    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    return true;
}

class Sheet : public Scroller {
  public:
    using Scroller::Scroller;
    void Draw() override {
        ++draws;
        FillColour = 15;
        Driver.FillRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    }
    long draws = 0;
};

std::unique_ptr<Window> MakeWindow(int x, int y) {
    return std::make_unique<Window>(x, y, 300, 250, "Window", std::make_unique<Sheet>(Rect{0, 0, 799, 599}),
                                    nullptr);
}

// A window of 300 x 250 under three others that cover its corners and middle, and the same
// window uncovered for comparison. sheet_draws: Draw calls of the contents per DrawView (one
// per visible rectangle).
void DrawWindow(benchmark::State& state, bool covered) {
    if (!SelectScreen()) {
        state.SkipWithError("no screen");
        return;
    }
    Group root(ScreenRect);
    Insert(root, std::make_unique<PatternBox>(0, 0, 639, 479, 8, 15, kCheckerPattern));
    Window* back = Insert(root, MakeWindow(100, 100));
    if (covered) {
        Insert(root, MakeWindow(300, 50));
        Insert(root, MakeWindow(20, 280));
        Insert(root, MakeWindow(180, 180));
    }
    auto* sheet = static_cast<Sheet*>(back->interior);
    for (auto _ : state) DrawView(back);
    state.counters["sheet_draws"] = double(sheet->draws) / double(state.iterations());
}

void BM_DrawViewOfAWindowUnderThreeOthers(benchmark::State& state) {
    DrawWindow(state, true);
}
BENCHMARK(BM_DrawViewOfAWindowUnderThreeOthers)->Unit(benchmark::kMicrosecond);

void BM_DrawViewOfAnUncoveredWindow(benchmark::State& state) {
    DrawWindow(state, false);
}
BENCHMARK(BM_DrawViewOfAnUncoveredWindow)->Unit(benchmark::kMicrosecond);

// A view that takes mouse events and leaves them for the views behind only when told.
class Target : public View {
  public:
    using View::View;
    void HandleEvent(Event& event) override {
        View::HandleEvent(event);
        ++hits;
        event.what = 0;
    }
    long hits = 0;
};

// 50 views: a root holding 7 groups of 6 children, and a background; 10 000 moves over them.
void BM_Route10000MouseEventsThroughFiftyViews(benchmark::State& state) {
    ResetToolkitState();
    ResetInputState();
    Group root(Rect{0, 0, 639, 479});
    Insert(root, std::make_unique<Target>(Rect{0, 0, 639, 479}));
    for (int g = 0; g < 7; ++g) {
        const int gx = 20 + g * 85;
        auto* group = Insert(root, std::make_unique<Group>(Rect{static_cast<int16_t>(gx), 40,
                                                                static_cast<int16_t>(gx + 80), 440}));
        for (int k = 0; k < 6; ++k) {
            const int y = 40 + k * 66;
            Insert(*group, std::make_unique<Target>(Rect{static_cast<int16_t>(gx), static_cast<int16_t>(y),
                                                         static_cast<int16_t>(gx + 80),
                                                         static_cast<int16_t>(y + 60)}));
        }
    }
    int views = 0;  // the root holds them
    for (View* v = root.First(); v != nullptr; v = v->Next()) {
        ++views;
        if (auto* g = dynamic_cast<Group*>(v)) {
            for (View* k = g->First(); k != nullptr; k = k->Next()) ++views;
        }
    }
    state.counters["views"] = views;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            MouseState.x = static_cast<int16_t>((i * 37) % 640);
            MouseState.y = static_cast<int16_t>((i * 53) % 480);
            Event event;
            event.what = evMouseMove;
            DispatchEvent(root, event);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Route10000MouseEventsThroughFiftyViews)->Unit(benchmark::kMicrosecond);

}  // namespace
