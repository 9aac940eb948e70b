#include <gtest/gtest.h>

#include "host/Display.h"
#include "host/Headless.h"
#include "host/Mouse.h"

namespace {

class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::headless::ResetHost();
        ASSERT_TRUE(host::SetBiosVideoMode(host::kVga640x480x16));
        host::ResetMouseDriver();
    }
    void Read(int16_t& x, int16_t& y, uint16_t& buttons) { host::ReadMouse(x, y, buttons); }
};

TEST_F(MouseTest, ResetHidesCentresAndConfinesToTheScreen) {
    host::ShowMousePointer();
    host::SetMouseHorizontalRange(10, 20);
    host::ResetMouseDriver();
    EXPECT_FALSE(host::MousePointerVisible());
    EXPECT_EQ(host::MousePointerLevel(), -1);
    int16_t x, y;
    uint16_t buttons;
    Read(x, y, buttons);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    int minX, minY, maxX, maxY;
    host::MouseRange(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxX, 639);
    EXPECT_EQ(maxY, 479);
}

TEST_F(MouseTest, ShowAndHideNestLikeTheDriverCount) {
    host::ShowMousePointer();
    EXPECT_TRUE(host::MousePointerVisible());
    host::ShowMousePointer();  // never above 0: one hide hides again
    EXPECT_EQ(host::MousePointerLevel(), 0);
    host::HideMousePointer();
    host::HideMousePointer();
    host::HideMousePointer();
    EXPECT_EQ(host::MousePointerLevel(), -3);
    host::ShowMousePointer();
    host::ShowMousePointer();
    EXPECT_FALSE(host::MousePointerVisible());
    host::ShowMousePointer();
    EXPECT_TRUE(host::MousePointerVisible());
}

TEST_F(MouseTest, RangesClampThePointerAndTakeTheirEndsInEitherOrder) {
    host::SetMouseHorizontalRange(300, 100);
    host::SetMouseVerticalRange(50, 60);
    int16_t x, y;
    uint16_t buttons;
    Read(x, y, buttons);
    EXPECT_EQ(x, 300);  // 320 was outside, moved to the nearest end
    EXPECT_EQ(y, 60);
    host::headless::MoveMouse(-40, 1000);
    Read(x, y, buttons);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 60);
    host::SetMousePosition(150, 55);
    Read(x, y, buttons);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 55);
    host::MoveMouseBy(1000, -1000);
    Read(x, y, buttons);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 50);
}

TEST_F(MouseTest, ButtonsAreReportedAsDriverBits) {
    host::headless::SetButtons(host::mbLeft | host::mbMiddle | 0x40);
    int16_t x, y;
    uint16_t buttons;
    Read(x, y, buttons);
    EXPECT_EQ(buttons, 5);
}

TEST_F(MouseTest, ModeChangeConfinesToTheNewScreen) {
    ASSERT_TRUE(host::SetVesaMode(host::kVesa1024x768x256));
    host::headless::MoveMouse(5000, 5000);
    int16_t x, y;
    uint16_t buttons;
    Read(x, y, buttons);
    EXPECT_EQ(x, 1023);
    EXPECT_EQ(y, 767);
    ASSERT_TRUE(host::SetBiosVideoMode(host::kVga640x480x16));
    Read(x, y, buttons);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

// A 2 x 2 shape: screen mask keeps the top-left pixel only, cursor mask flips the top row.
void InstallSmallShape(int hotX, int hotY) {
    uint16_t masks[32] = {};
    masks[0] = 0x8000;                               // screen row 0: keep pixel 0
    masks[16] = 0xC000;                              // cursor row 0: pixels 0 and 1 inverted
    masks[17] = 0x4000;                              // cursor row 1: pixel 1 inverted
    for (int i = 1; i < 16; ++i) masks[i] = 0x3FFF;  // rows 1..15 keep the pixels beyond 2
    masks[0] |= 0x3FFF;
    host::SetMouseShape(hotX, hotY, masks);
}

TEST_F(MouseTest, PointerIsAndedWithTheScreenMaskThenXoredWithTheCursorMask) {
    host::Framebuffer frame = host::CurrentFramebuffer();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) frame.pixels[y * 640 + x] = 6;
    InstallSmallShape(1, 1);
    host::headless::MoveMouse(11, 11);  // shape's top-left at (10, 10)
    host::ShowMousePointer();
    std::vector<uint8_t> picture = host::headless::FramebufferCopy(true);
    EXPECT_EQ(picture[10 * 640 + 10], 6 ^ 15);  // kept, then inverted
    EXPECT_EQ(picture[10 * 640 + 11], 0 ^ 15);  // cleared, then inverted
    EXPECT_EQ(picture[11 * 640 + 10], 0);       // cleared
    EXPECT_EQ(picture[11 * 640 + 11], 15);      // cleared, then inverted
    EXPECT_EQ(picture[10 * 640 + 12], 6);       // outside the two columns: kept
    EXPECT_EQ(picture[9 * 640 + 10], 6);        // above the shape
    // The framebuffer itself never holds the pointer.
    EXPECT_EQ(frame.pixels[10 * 640 + 10], 6);
    EXPECT_EQ(host::ReadDot(11, 11), 6);
    host::HideMousePointer();
    EXPECT_EQ(host::headless::FramebufferCopy(true)[10 * 640 + 10], 6);
}

TEST_F(MouseTest, PointerUsesAllEightBitsInA256ColourMode) {
    ASSERT_TRUE(host::SetVesaMode(host::kVesa640x480x256));
    host::CurrentFramebuffer().pixels[0] = 0x35;
    InstallSmallShape(0, 0);
    host::headless::MoveMouse(0, 0);
    host::ShowMousePointer();
    EXPECT_EQ(host::headless::FramebufferCopy(true)[0], 0x35 ^ 0xFF);
}

TEST_F(MouseTest, PointerIsClippedAtTheScreenEdges) {
    host::ShowMousePointer();
    // The arrow's hot spot is (0, 0): at the bottom-right corner only one pixel is on screen.
    host::headless::MoveMouse(639, 479);
    std::vector<uint8_t> picture = host::headless::FramebufferCopy(true);
    EXPECT_EQ(picture[479 * 640 + 639], 0);  // arrow row 0: screen bit 0 clear, cursor bit 0 clear
    // With the hot spot at (8, 15) the shape reaches above and left of the screen.
    uint16_t masks[32];
    for (int i = 0; i < 16; ++i) masks[i] = 0xFFFF, masks[16 + i] = 0xFFFF;
    host::SetMouseShape(8, 15, masks);
    host::headless::MoveMouse(0, 0);
    picture = host::headless::FramebufferCopy(true);
    int inverted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) inverted += picture[y * 640 + x] == 15;
    EXPECT_EQ(inverted, 8 * 1);  // columns 0..7 of the shape's last row
}

TEST_F(MouseTest, DefaultShapeIsTheArrow) {
    host::PointerShape shape = host::MouseShape();
    EXPECT_EQ(shape.screenMask[0], 0x3FFF);
    EXPECT_EQ(shape.cursorMask[1], 0x4000);
    EXPECT_EQ(shape.hotX, 0);
    EXPECT_EQ(shape.hotY, 0);
}

}  // namespace
