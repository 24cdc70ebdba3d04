// Frames between depth clears: each frame's slice must lie wholly in front of what the frames
// since the last clear left in the buffer, or a mesh would vanish behind an old frame's depth.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/DepthSlices.h"

namespace gorge::render {
namespace {

class DepthSlicesOf : public testing::TestWithParam<int> {};

TEST_P(DepthSlicesOf, EachFrameDrawsInFrontOfTheFramesSinceTheClear) {
    const int count = GetParam();
    DepthSlices slices(count);
    DepthRange previous;
    for (int frame = 0; frame < 3 * count; ++frame) {
        SCOPED_TRACE(frame);
        const bool cleared = slices.BeginFrame();
        const DepthRange r = slices.range();
        EXPECT_EQ(cleared, frame % count == 0);
        EXPECT_LT(r.nearEdge, r.farEdge);
        EXPECT_GE(r.nearEdge, 0.0);
        EXPECT_LE(r.farEdge, 1.0);
        if (cleared) EXPECT_EQ(r.farEdge, 1.0);  // the far plane meets the cleared depth
        else EXPECT_LT(r.farEdge, previous.nearEdge);  // strictly: the sun's disc sits on the far edge
        // Each slice keeps its share of the buffer's steps.
        EXPECT_GT(r.farEdge - r.nearEdge, 0.99 / count);
        previous = r;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, DepthSlicesOf, testing::Values(1, 2, 4, 8),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Slices"; });

TEST(DepthSlices, OneSliceIsTheWholeRangeClearedEveryFrame) {
    DepthSlices slices(0);  // nonsense counts mean one
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(slices.BeginFrame());
        EXPECT_EQ(slices.range().nearEdge, 0.0);
        EXPECT_EQ(slices.range().farEdge, 1.0);
    }
}

TEST(DepthSlices, ARestartClearsTheNextFrame) {
    DepthSlices slices(4);
    EXPECT_TRUE(slices.BeginFrame());
    EXPECT_FALSE(slices.BeginFrame());
    slices.Restart();
    EXPECT_TRUE(slices.BeginFrame());
    EXPECT_EQ(slices.range().farEdge, 1.0);
    EXPECT_FALSE(slices.BeginFrame());
}

}  // namespace
}  // namespace gorge::render
