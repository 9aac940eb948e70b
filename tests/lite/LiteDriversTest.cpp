// vorlin-lite has the 16-colour driver only: modes 1 and 2 start, the 256-colour modes and mode 6
// are refused without touching the screen globals.
#include <gtest/gtest.h>

#include "gfx/DriverTable.h"
#include "host/Display.h"
#include "host/Headless.h"
#include "palette/Palette.h"
#include "tests/support/ModuleState.h"

namespace {

void ResetAll() {
    ResetAllModuleState();
}

TEST(LiteDrivers, OnlyTheSixteenColourModesStart) {
    struct Case {
        int mode;
        bool starts;
        int width, height;
    };
    const Case cases[] = {{1, true, 640, 480}, {2, true, 800, 600}, {3, false, 0, 0},
                          {4, false, 0, 0},    {5, false, 0, 0},    {6, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetAll();
        EXPECT_EQ(SelectDriver(*ModeDescriptor(c.mode)), c.starts);
        if (c.starts) {
            EXPECT_EQ(ScreenWidth, c.width);
            EXPECT_EQ(ScreenHeight, c.height);
            EXPECT_EQ(ColourCount, 16);
        } else {
            EXPECT_EQ(DriverKind, 0);
            EXPECT_FALSE(host::InGraphicsMode());
        }
    }
    ResetAll();
}

}  // namespace
