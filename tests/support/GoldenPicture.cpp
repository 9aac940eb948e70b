/*
 * Compares PNG bytes with a reference file and writes a picture to disk whenever they do not
 * match. The RGB overload encodes its pixels and passes the result to the byte overload, which
 * makes every decision. The comparison is of encoded bytes, not pixels, so a change in the encoder
 * alone also fails.
 */
#include "tests/support/GoldenPicture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/PngWriter.h"

namespace golden {

namespace {

// Gives an empty vector for a file that cannot be opened as well as for one of zero length;
// MatchesReference takes both as a missing reference.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

std::vector<uint8_t> CropRgb(const std::vector<uint8_t>& rgb, int widthPx, const Rect& area) {
    const int width = area.x2 - area.x1 + 1;
    std::vector<uint8_t> crop;
    crop.reserve(static_cast<size_t>(width) * static_cast<size_t>(area.y2 - area.y1 + 1) * 3);
    for (int y = area.y1; y <= area.y2; ++y) {
        // Rows are packed without padding, three bytes a pixel. With widthPx 4 and area
        // (1,1)-(2,2), the row at y = 1 starts at byte (1 * 4 + 1) * 3 = 15 and gives 2 * 3 = 6
        // bytes. The area must lie inside the picture, since nothing is clipped here.
        const auto row = rgb.begin() + (static_cast<long>(y) * widthPx + area.x1) * 3;
        crop.insert(crop.end(), row, row + static_cast<long>(width) * 3);
    }
    return crop;
}

std::string ActualPath(const std::string& referencePng) {
    const std::string stem =
        referencePng.ends_with(".png") ? referencePng.substr(0, referencePng.size() - 4) : referencePng;
    return stem + "-ACTUAL.png";
}

::testing::AssertionResult MatchesReference(const std::string& referencePng,
                                            const std::vector<uint8_t>& png) {
    const std::vector<uint8_t> expected = ReadFile(referencePng);
    if (expected.empty()) {
        // The test still fails after this write, so a new reference cannot pass unseen; the next
        // run compares against it.
        WriteFile(referencePng, png);
        return ::testing::AssertionFailure() << "no reference picture yet; wrote " << referencePng;
    }
    if (expected != png) {
        const std::string actual = ActualPath(referencePng);
        WriteFile(actual, png);
        return ::testing::AssertionFailure()
               << "picture differs from " << referencePng << "; wrote " << actual;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesReference(const std::string& referencePng, int widthPx, int heightPx,
                                            const std::vector<uint8_t>& rgb) {
    return MatchesReference(referencePng, host::EncodePng(widthPx, heightPx, rgb));
}

}  // namespace golden
