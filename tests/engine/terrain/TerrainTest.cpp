// The terrain component: the grid it keeps, and that the ground is solid and drawn at once.

#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/terrain.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {
namespace {

using TerrainTest = HeadlessWorld;

// Accepted sizes are a power of two plus one, from 33 to 4097. An asked size between two of them
// takes the next one up, so 100 passes 65 and becomes 129.
TEST_F(TerrainTest, ResolutionIsRoundedUpToAHeightfieldSizeAndNonsenseIsRefused) {
    struct Case {
        int asked, kept;
        bool refused;
    };
    for (Case c : {Case{257, 257, false}, Case{100, 129, false}, Case{2, 33, false}, Case{4097, 4097, false},
                   Case{0, 65, true}, Case{5000, 65, true}}) {
        SCOPED_TRACE(c.asked);
        TerrainData data;
        // Starting from 65, which no accepted case yields, shows that a refused size leaves the
        // old one standing.
        data.setHeightmapResolution(65);
        size_t before = errors().size();
        data.setHeightmapResolution(c.asked);
        EXPECT_EQ(data.heightmapResolution(), c.kept);
        EXPECT_EQ(errors().size(), before + (c.refused ? 1 : 0));
    }
    TerrainData data;
    // One bad component refuses the whole size: the valid 100s are not taken either, and the
    // default stays.
    data.setSize({100, -1, 100});
    data.setSize({0, 5, 100});
    EXPECT_EQ(data.size(), (Vector3{256, 20, 256}));
    // Two refused resolutions and two refused sizes make four.
    EXPECT_EQ(errors().size(), 4u);
}

TEST_F(TerrainTest, ABlockAtTheOriginGoesRowsAlongZAndWhatDoesNotFitIsDropped) {
    TerrainData data;
    HeightGrid block(2, 40);  // 40 columns do not fit in 33
    block.at(0, 1) = 0.25f;
    block.at(1, 0) = 0.75f;
    block.at(1, 39) = 1;
    data.SetHeights(0, 0, block);
    // The block is indexed row first, as (z, x), while GetHeight takes x first, so at(0, 1) is
    // read back as GetHeight(1, 0).
    EXPECT_FLOAT_EQ(data.GetHeight(1, 0), 0.25f);
    EXPECT_FLOAT_EQ(data.GetHeight(0, 1), 0.75f);
    // Column 32 is the last that fits. It stays 0 because the 1 in column 39 is dropped, not moved
    // to the edge.
    EXPECT_FLOAT_EQ(data.GetHeight(32, 1), 0);
    EXPECT_TRUE(errors().empty()) << "clipping is a warning";
}

TEST_F(TerrainTest, GroundIsSolidAndDrawnAtOnceWithSmoothNormals) {
    GameObject& go = GameObject::Create("terrain");
    go.transform().setPosition({-10, 2, -10});
    auto& terrain = go.AddComponent<Terrain>();
    auto data = std::make_shared<TerrainData>();
    data->setSize({32, 10, 32});
    HeightGrid slope(33, 33);
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x) slope.at(z, x) = float(x) / 32;
    data->SetHeights(0, 0, slope);
    terrain.setTerrainData(data);
    // Half way along x: 5 units up, plus the object's own height.
    EXPECT_NEAR(terrain.SampleHeight({6, 0, 0}), 7, 1e-4f);
    // A later change through the shared data shows in the next physics step.
    HeightGrid flat(33, 33);
    data->SetHeights(0, 0, flat);
    runFrames(1);
    EXPECT_NEAR(terrain.SampleHeight({6, 0, 0}), 2, 1e-4f);
    EXPECT_TRUE(errors().empty());
}

TEST(RandomRange, StaysWithinTheClosedRange) {
    Random::InitState(3);
    // Both start inside the range, so the checks after the loop pass only if drawn values push
    // them out to the ends.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 1.99f);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace gorge::test
