// Golden pictures: where a picture is the result of a test, it is compared with a reference PNG
// kept in the tree. The workflow is the same everywhere:
// - a missing reference is written and the test fails (look at the picture, then commit it);
// - a different picture is written beside the reference as NAME-ACTUAL.png (git ignores these)
//   and the test fails; replace the reference only when the new picture is the right one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/Rect.h"

namespace golden {

// The rows of area (both corners inclusive) out of an RGB picture widthPx pixels wide.
std::vector<uint8_t> CropRgb(const std::vector<uint8_t>& rgb, int widthPx, const Rect& area);

// Compares the PNG bytes png with the reference file referencePng (NAME.png) as the workflow above
// says.
::testing::AssertionResult MatchesReference(const std::string& referencePng, const std::vector<uint8_t>& png);

// The same for a widthPx x heightPx RGB picture, encoded as the host's screenshots are.
::testing::AssertionResult MatchesReference(const std::string& referencePng, int widthPx, int heightPx,
                                            const std::vector<uint8_t>& rgb);

// The name written beside referencePng when the picture differs: NAME-ACTUAL.png.
std::string ActualPath(const std::string& referencePng);

}  // namespace golden
