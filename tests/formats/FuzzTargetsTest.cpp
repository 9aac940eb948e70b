// The fuzz targets run here on inputs they must take without aborting, so that a target that
// would stop at every large valid file (and so never reach the larger models) is caught by the
// test suite rather than by a fuzzing run that finds nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_native.cpp"

namespace {

// A valid native file: the header and V vertices at the origin (a Real48 zero is six zero
// bytes), no joins and no polygons.
std::string NativeFileOfVertices(uint16_t vertices) {
    std::string bytes(6 + 18 * size_t{vertices}, '\0');
    bytes[0] = static_cast<char>(vertices & 0xFF);
    bytes[1] = static_cast<char>(vertices >> 8);
    return bytes;
}

TEST(FuzzTargetsDeathTest, NativeTargetTakesValidFilesOfEverySize) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Below and above half the capacity: the second cannot be appended to itself.
    const uint16_t sizes[] = {100, static_cast<uint16_t>(build::kVertexCapacity / 2 + 1),
                              build::kVertexCapacity};
    for (const uint16_t vertices : sizes) {
        SCOPED_TRACE(vertices);
        const std::string bytes = NativeFileOfVertices(vertices);
        EXPECT_EXIT(
            {
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
