/*
 * Checks the two steps that lead to a window scale: reading the VORLIN_SCALE text, then limiting
 * the factor to the desktop.
 */
#include "host/WindowScale.h"

#include <gtest/gtest.h>

namespace {

struct SettingCase {
    const char* text;
    bool accepted;
    int scale;
};

TEST(WindowScale, TakesAWholeFactorFromOneToSixteenAndRefusesAnythingElse) {
    const SettingCase cases[] = {
        {"", true, 0},   {"1", true, 1},   {"3", true, 3},    {"16", true, 16},
        {"0", false, 0}, {"17", false, 0}, {"-2", false, 0},  {"3x", false, 0},
        {"x", false, 0}, {" 2", false, 0}, {"2.5", false, 0}, {"007", false, 0},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(std::string("VORLIN_SCALE=\"") + c.text + "\"");
        // -1 is not a valid result, so an accepted text must really write the scale.
        int scale = -1;
        std::string message;
        EXPECT_EQ(host::ParseScaleSetting(c.text, scale, message), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(scale, c.scale);
            EXPECT_EQ(message, "");
        } else {
            EXPECT_NE(message.find("VORLIN_SCALE"), std::string::npos) << message;
            // A refusal has to quote the rejected text; the scale column is not compared for such
            // cases.
            EXPECT_NE(message.find(c.text), std::string::npos) << message;
        }
    }
}

struct FitCase {
    int requested, widthPx, heightPx, usableW, usableH, scale;
};

// The request is an upper limit, and 0 asks for the largest fit. For 640x480 on 1920x1080 the
// width allows 3 but the height only 2. An 800x600 picture doubled would fill 1200 rows exactly,
// leaving no room for the frame, so it stays at 1.
TEST(WindowScale, AFactorIsCutToWhatFitsTheDesktop) {
    const FitCase cases[] = {
        {0, 640, 480, 1920, 1080, 2},  // the largest that fits, frame included
        {3, 640, 480, 1920, 1080, 2},  // a factor 3 window (1440 rows) is taller than the screen
        {1, 640, 480, 1920, 1080, 1}, {2, 800, 600, 1920, 1200, 1},
        {0, 400, 300, 1920, 1080, 3}, {0, 640, 480, 800, 600, 1},  // never below 1, even when nothing fits
        {5, 640, 480, 640, 480, 1},   {16, 400, 300, 7000, 5000, 16},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.requested) + " for " + std::to_string(c.widthPx) + "x" +
                     std::to_string(c.heightPx) + " on " + std::to_string(c.usableW) + "x" +
                     std::to_string(c.usableH));
        EXPECT_EQ(host::FittingScale(c.requested, c.widthPx, c.heightPx, c.usableW, c.usableH), c.scale);
    }
}

}  // namespace
