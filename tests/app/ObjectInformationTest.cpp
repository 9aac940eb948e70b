// The Object information text and the window that shows it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "app/ObjectInformation.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/NoticeWindow.h"

namespace {

// A cube: 8 vertices, 12 edges, 6 faces, with the first three vertices selected.
void BuildCube(Model& m) {
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: bit 0 sets x, bit 1 y and bit 2 z, so vertex 5 (binary
        // 101) lies at (10, 0, 10).
        m.AddVertex(Vector3{Real48(10 * (i & 1)), Real48(10 * ((i >> 1) & 1)), Real48(10 * (i >> 2))});
    }
    // The two ends of an edge differ in one bit of their index: x edges first, then y, then z.
    const uint16_t edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                   {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) m.AddJoin(e[0], e[1]);
    // Corners run around the rim, so each side of a face is one of the joins above and the
    // expected join count stays 12.
    const uint16_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) m.AddQuad(f[0], f[1], f[2], f[3], pfClosed);
    for (uint16_t v = 0; v < 3; ++v) m.SelectVertex(v);
}

// A bare carriage return parts the lines, with none after the last.
constexpr char kCubeText[] = "Polygon count:6\rvertex count:8\rJoin count:12\rSelected vertex count:3";

TEST(ObjectInformation, ListsTheFourCountsEachRightAfterItsLabel) {
    ResetModelState();
    Model m(100, 100, 100);
    std::array<char, 512> buf{};
    BuildObjectInformation(m, buf);
    EXPECT_STREQ(buf.data(), "Polygon count:0\rvertex count:0\rJoin count:0\rSelected vertex count:0");
    BuildCube(m);
    ASSERT_EQ(m.SelectedCount, 3);
    std::strcpy(buf.data(), "old text that must go");
    BuildObjectInformation(m, buf);
    EXPECT_STREQ(buf.data(), kCubeText);
}

TEST(ObjectInformation, ASmallBufferHoldsTheTextCutAndTerminated) {
    ResetModelState();
    Model m(100, 100, 100);
    BuildCube(m);
    std::array<char, 20> buf;
    // With no zero byte beforehand, the terminator the next check relies on must come from the
    // call itself.
    buf.fill('x');
    BuildObjectInformation(m, buf);
    // Twenty chars leave room for 19 and the terminator, which cuts the text after "Polygon
    // count:6\rver".
    EXPECT_EQ(std::string(buf.data()), std::string(kCubeText).substr(0, 19));
    BuildObjectInformation(m, std::span<char>());  // nothing to write into: nothing happens
}

class ObjectInformationWindowTest : public MainWindowTest {};

TEST_F(ObjectInformationWindowTest, ShowsTheTextOfTheModelInAWindowThatDoesNotOwnIt) {
    if (!build::kHasObjectInformation) GTEST_SKIP() << "the reduced build has no object information";
    BuildCube(*AppState.Model);
    Send(cmObjectInformation);
    // The cast yields null for a missing child as well as for one of another type.
    auto* window = dynamic_cast<NoticeWindow*>(ChildWithId(Area(), kIdAboutWindow));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->ownsText);
    EXPECT_EQ(Width(window->bounds), 300);
    ASSERT_NE(AppState.InfoBuffer, nullptr);
    EXPECT_STREQ(AppState.InfoBuffer.get(), kCubeText);
    // Asked again after a change, the one window shows the new counts.
    AppState.Model->AddVertex(Vector3{});
    Send(cmObjectInformation);
    EXPECT_EQ(ChildrenOf<NoticeWindow>(Area()).size(), 1u);
    EXPECT_EQ(Area().First(), window);
    // The added vertex is neither joined nor selected, so only the vertex count moves, from 8 to
    // 9.
    EXPECT_STREQ(AppState.InfoBuffer.get(),
                 "Polygon count:6\rvertex count:9\rJoin count:12\rSelected vertex count:3");
}

}  // namespace
