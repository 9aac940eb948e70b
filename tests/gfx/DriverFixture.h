// A driver selected on the headless host, and pictures of small screen regions written as text:
// one character per pixel, '.' for colour 0, hex digits for 1..15, '#' for anything above.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gfx/DriverTable.h"
#include "host/Display.h"
#include "host/Headless.h"
#include "palette/Palette.h"
#include "records/UiFont.h"
#include "tests/support/ModuleState.h"

class DriverFixture : public ::testing::Test {
  protected:
    void TearDown() override { ResetAll(); }

    static void ResetAll() { ResetAllModuleState(); }

    // Selects mode n (1..6) from a fresh host.
    static bool Select(int n) {
        ResetAll();
        return SelectDriver(*ModeDescriptor(n));
    }

    static uint8_t Pixel(int x, int y) {
        const host::Framebuffer fb = host::CurrentFramebuffer();
        return fb.pixels[y * fb.pitchBytes + x];
    }

    static void SetPixel(int x, int y, uint8_t c) {
        const host::Framebuffer fb = host::CurrentFramebuffer();
        fb.pixels[y * fb.pitchBytes + x] = c;
    }

    // Fills a region of the framebuffer directly, bypassing the driver.
    static void Paint(int x1, int y1, int x2, int y2, uint8_t c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) SetPixel(x, y, c);
    }

    static char Symbol(uint8_t c) {
        if (c == 0) return '.';
        if (c < 16) return "0123456789abcdef"[c];
        return '#';
    }

    // The region of w x h pixels at (x, y) as text rows.
    static std::string Picture(int x, int y, int w, int h) {
        std::string out;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) out += Symbol(Pixel(x + c, y + r));
            out += '\n';
        }
        return out;
    }

    // The expected picture with each line's indentation and the empty lines removed.
    static std::string Normalise(const std::string& text) {
        std::istringstream in(text);
        std::string line, out;
        while (std::getline(in, line)) {
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos) continue;
            out += line.substr(start, line.find_last_not_of(" \t") - start + 1);
            out += '\n';
        }
        return out;
    }

    // Compares the region at (x, y) with the same size as the expected picture.
    static void ExpectPicture(int x, int y, const std::string& expected) {
        const std::string want = Normalise(expected);
        const int w = static_cast<int>(want.find('\n'));
        const int h = static_cast<int>(std::count(want.begin(), want.end(), '\n'));
        EXPECT_EQ(Picture(x, y, w, h), want) << "region at (" << x << ", " << y << ")";
    }

    // Pixels different from background outside the region (x1, y1)-(x2, y2).
    static int ChangedOutside(int x1, int y1, int x2, int y2, uint8_t background = 0) {
        const host::Framebuffer fb = host::CurrentFramebuffer();
        int changed = 0;
        for (int y = 0; y < fb.heightPx; ++y)
            for (int x = 0; x < fb.widthPx; ++x) {
                if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
                if (fb.pixels[y * fb.pitchBytes + x] != background) ++changed;
            }
        return changed;
    }

    static int CountColour(uint8_t c) {
        const host::Framebuffer fb = host::CurrentFramebuffer();
        int n = 0;
        for (int y = 0; y < fb.heightPx; ++y)
            for (int x = 0; x < fb.widthPx; ++x) n += fb.pixels[y * fb.pitchBytes + x] == c;
        return n;
    }
};

// The same tests on both drivers: parameter 1 is 640 x 480 x 16, 3 is 640 x 480 x 256.
class BothDrivers : public DriverFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override { ASSERT_TRUE(Select(GetParam())); }
};

inline std::string DriverName(const ::testing::TestParamInfo<int>& info) {
    return info.param <= 2 ? "Vga16" : "Vesa256";
}
