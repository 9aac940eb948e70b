/*
 * Runs the host's display calls on the headless backend and checks the state they leave:
 * framebuffer, palette, dot reads and the virtual clock. That state sits behind free functions and
 * outlives a single call, so the tests share a fixture that resets the host first. Most then set a
 * mode, take the framebuffer, write pixels or DAC entries through it, and read the result back by
 * another route.
 */
#include <gtest/gtest.h>

#include "host/Display.h"
#include "host/Headless.h"

namespace {

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { host::headless::ResetHost(); }
};

struct ModeCase {
    const char* name;
    // Selects the setter: true goes to SetVesaMode with the full 16-bit number, false to
    // SetBiosVideoMode, which takes a byte.
    bool vesa;
    uint16_t mode;
    int width, height, colours;
};

TEST_F(DisplayTest, EveryDriverModeGivesAClearedFramebufferOfItsSize) {
    const ModeCase cases[] = {
        {"BIOS 12h", false, host::kVga640x480x16, 640, 480, 16},
        {"VESA 101h", true, host::kVesa640x480x256, 640, 480, 256},
        {"VESA 102h", true, host::kVesa800x600x16, 800, 600, 16},
        {"VESA 103h", true, host::kVesa800x600x256, 800, 600, 256},
        {"VESA 105h", true, host::kVesa1024x768x256, 1024, 768, 256},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Leave something behind from the previous mode to see the clearing.
        host::Framebuffer before = host::CurrentFramebuffer();
        // The first pass follows the reset, when there may be no framebuffer yet, hence the null
        // check.
        if (before.pixels) before.pixels[0] = 9;
        ASSERT_TRUE(c.vesa ? host::SetVesaMode(c.mode)
                           : host::SetBiosVideoMode(static_cast<uint8_t>(c.mode)));
        host::Framebuffer frame = host::CurrentFramebuffer();
        ASSERT_NE(frame.pixels, nullptr);
        EXPECT_EQ(frame.widthPx, c.width);
        EXPECT_EQ(frame.heightPx, c.height);
        // One byte per pixel and no padding, even with 16 colours. The last-pixel index below
        // relies on it: 640 * 480 - 1 = 307199.
        EXPECT_EQ(frame.pitchBytes, c.width);
        EXPECT_EQ(frame.colours, c.colours);
        EXPECT_TRUE(host::InGraphicsMode());
        EXPECT_EQ(frame.pixels[0], 0);
        EXPECT_EQ(frame.pixels[static_cast<size_t>(c.width) * c.height - 1], 0);
    }
}

TEST_F(DisplayTest, UnknownModesFailAndVesaModesNeedVesa) {
    EXPECT_FALSE(host::SetBiosVideoMode(0x13));
    EXPECT_FALSE(host::SetVesaMode(0x100));
    EXPECT_FALSE(host::SetVesaMode(0x104));
    EXPECT_TRUE(host::VesaPresent());
    host::SetVesaPresent(false);
    EXPECT_FALSE(host::VesaPresent());
    // The table test above sets this same mode successfully, so the refusal here comes from VESA
    // being switched off. BIOS mode 12h must still work afterwards.
    EXPECT_FALSE(host::SetVesaMode(host::kVesa640x480x256));
    EXPECT_FALSE(host::InGraphicsMode());
    EXPECT_TRUE(host::SetBiosVideoMode(host::kVga640x480x16));
}

TEST_F(DisplayTest, TextModeDropsTheFramebuffer) {
    ASSERT_TRUE(host::SetBiosVideoMode(host::kVga640x480x16));
    ASSERT_TRUE(host::SetBiosVideoMode(host::kTextMode));
    EXPECT_FALSE(host::InGraphicsMode());
    EXPECT_EQ(host::CurrentFramebuffer().pixels, nullptr);
    // With no framebuffer to read, a dot answers 0 just as one outside the screen does.
    EXPECT_EQ(host::ReadDot(0, 0), 0);
}

TEST_F(DisplayTest, ModeChangeLoadsTheVgaDefaultPalette) {
    ASSERT_TRUE(host::SetVesaMode(host::kVesa640x480x256));
    // Entry 1 is spoiled on purpose: finding (0, 0, 42) there after the next mode change proves
    // the palette was reloaded.
    host::WriteDac(1, 5, 5, 5);
    ASSERT_TRUE(host::SetVesaMode(host::kVesa800x600x256));
    struct Entry {
        // An int, so that a failure message prints a number; a uint8_t would be streamed as a
        // character.
        int index;
        uint8_t r, g, b;
    };
    // Samples from each part of the table: EGA colours, grey ramp, the hue runs, the black tail.
    const Entry entries[] = {
        {0, 0, 0, 0},     {1, 0, 0, 42},    {6, 42, 21, 0},   {7, 42, 42, 42},  {8, 21, 21, 21},
        {15, 63, 63, 63}, {16, 0, 0, 0},    {23, 24, 24, 24}, {31, 63, 63, 63}, {32, 0, 0, 63},
        {40, 63, 0, 0},   {44, 63, 63, 0},  {48, 0, 63, 0},   {52, 0, 63, 63},  {55, 0, 16, 63},
        {56, 31, 31, 63}, {80, 45, 45, 63}, {104, 0, 0, 28},  {176, 0, 0, 16},  {247, 11, 12, 16},
        {248, 0, 0, 0},   {255, 0, 0, 0},
    };
    for (const Entry& e : entries) {
        uint8_t r, g, b;
        host::ReadDac(static_cast<uint8_t>(e.index), r, g, b);
        EXPECT_EQ(r, e.r) << "entry " << e.index;
        EXPECT_EQ(g, e.g) << "entry " << e.index;
        EXPECT_EQ(b, e.b) << "entry " << e.index;
    }
}

TEST_F(DisplayTest, DacKeepsSixBitsPerComponent) {
    // The upper two bits are dropped, not clamped: 74 & 63 = 10, where clamping would give 63.
    host::WriteDac(200, 64 + 10, 255, 63);
    uint8_t r, g, b;
    host::ReadDac(200, r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 63);
    EXPECT_EQ(b, 63);
}

TEST_F(DisplayTest, ReadDotSeesPixelsAndAnswersZeroOutside) {
    ASSERT_TRUE(host::SetVesaMode(host::kVesa800x600x16));
    host::Framebuffer frame = host::CurrentFramebuffer();
    // The framebuffer is a live view, so ReadDot sees this write at once. Index 479999 is the last
    // pixel, (799, 599).
    frame.pixels[599 * 800 + 799] = 12;
    frame.pixels[5] = 0x1F;  // only the low four bits are planes in a 16-colour mode
    EXPECT_EQ(host::ReadDot(799, 599), 12);
    EXPECT_EQ(host::ReadDot(5, 0), 0x0F);
    EXPECT_EQ(host::ReadDot(800, 0), 0);
    EXPECT_EQ(host::ReadDot(0, 600), 0);
    EXPECT_EQ(host::ReadDot(-1, 0), 0);
    EXPECT_EQ(host::ReadDot(0, -1), 0);
}

TEST_F(DisplayTest, PictureGoesThroughTheDacWithSixToEightBitScaling) {
    ASSERT_TRUE(host::SetVesaMode(host::kVesa640x480x256));
    host::Framebuffer frame = host::CurrentFramebuffer();
    frame.pixels[0] = 100;
    frame.pixels[1] = 101;
    // The pixels were stored before their palette entries, so colours must be looked up when the
    // picture is made.
    host::WriteDac(100, 63, 32, 0);
    host::WriteDac(101, 1, 16, 48);
    std::vector<uint8_t> rgb = host::headless::FramebufferRgb();
    ASSERT_EQ(rgb.size(), 640u * 480u * 3u);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 130);  // (32 << 2) | (32 >> 4)
    EXPECT_EQ(rgb[2], 0);
    // The top two bits refill the low ones: 1 gives 4 | 0 = 4, 16 gives 64 | 1 = 65, 48 gives 192
    // | 3 = 195.
    EXPECT_EQ(rgb[3], 4);
    EXPECT_EQ(rgb[4], 65);
    EXPECT_EQ(rgb[5], 195);
}

TEST_F(DisplayTest, RetraceWaitsAdvanceTheVirtualClock) {
    ASSERT_TRUE(host::SetBiosVideoMode(host::kVga640x480x16));
    uint64_t before = host::headless::ClockMicroseconds();
    host::WaitRetrace();
    host::WaitRetrace();
    EXPECT_EQ(host::headless::ClockMicroseconds() - before, 2 * host::headless::kPollMicroseconds);
}

}  // namespace
