// The generated ground: the flat start, the ramp, the noise layers and the refused settings.

#include <gtest/gtest.h>

#include "level/GenStones.h"
#include "level/TerrainNoise.h"
#include "platform/random.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {
namespace {

class GeneratedTerrain : public HeadlessWorld {
protected:
    // No Terrain is attached here. Tests that use this helper call the generator methods directly,
    // after changing whatever further fields they need.
    TerrainNoise& noise(int width, int height, float flat, float ramp) {
        auto& n = GameObject::Create("terrain").AddComponent<TerrainNoise>();
        n.width = width;
        n.height = height;
        n.flat_length = flat;
        n.flat_gradient_length = ramp;
        return n;
    }
};

TEST_F(GeneratedTerrain, FlatStripThenRampThenNoise) {
    struct Case {
        const char* what;
        float flat, ramp;
    };
    for (Case c : {Case{"defaults", 10, 20}, Case{"no ramp", 10, 0}, Case{"no strip", 0, 5}}) {
        SCOPED_TRACE(c.what);
        TerrainNoise& n = noise(64, 48, c.flat, c.ramp);
        HeightGrid grid = n.GenerateHeights();
        ASSERT_EQ(grid.rows, 64);
        ASSERT_EQ(grid.columns, 48);
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 48; j += 7) {
                // The expected noise is the mean of the two layers weighted by their ratios, so it
                // stays correct if the default ratios change.
                float v = (n.CaculateHeight(i, j) * n.ratio1 + n.CaculateHeight2(i, j) * n.ratio2) / (n.ratio1 + n.ratio2);
                float expected = v;
                if (i < c.flat) expected = 0.5f;
                else if (i < c.flat + c.ramp) {
                    // With a strip of 10 and a ramp of 20, row 15 has t = 0.25 and mixes 0.375
                    // with a quarter of the noise. A ramp of 0 never gets here, so nothing is
                    // divided by zero. Without a strip, row 0 has t = 0 and is still 0.5.
                    float t = (i - c.flat) / c.ramp;
                    expected = 0.5f * (1 - t) + v * t;
                }
                ASSERT_NEAR(grid.at(i, j), expected, 1e-5f) << "row " << i << " column " << j;
            }
    }
}

TEST_F(GeneratedTerrain, BothNoiseCoordinatesAreScaledByWidth) {
    TerrainNoise& n = noise(50, 200, 10, 20);
    // The offset is fractional on purpose: Perlin noise has the same value at whole-number points,
    // so a wrong scale could otherwise go unnoticed.
    n.offsetX = n.offsetY = 0.37f;
    // Column 100 of a 50-wide terrain is two full widths along: scale 20 gives 40 noise units.
    EXPECT_FLOAT_EQ(n.CaculateHeight(0, 100), Mathf::PerlinNoise(0.37f, 0.37f + 20 * 2.0f));
    // The second layer uses scale 3: row 25 of 50 gives 1.5 and column 100 gives 6. Dividing the
    // column by the height of 200 would give 1.5 there instead.
    EXPECT_FLOAT_EQ(n.CaculateHeight2(25, 100), Mathf::PerlinNoise(n.offsetX2 + 1.5f, n.offsetY2 + 3 * 2.0f));
}

TEST_F(GeneratedTerrain, StartUpFillsTheTerrainBeforeTheFirstFrame) {
    // A fixed seed makes the offsets repeatable, so the check that offsetX has left 100 does not
    // depend on luck.
    Random::InitState(7);
    GameObject& go = GameObject::Create("terrain");
    go.AddComponent<Terrain>();
    auto& n = go.AddComponent<TerrainNoise>();
    runFrames(1);
    Ref<Terrain> terrain = go.GetComponent<Terrain>();
    auto data = terrain->terrainData();
    EXPECT_EQ(data->heightmapResolution(), 257);
    EXPECT_EQ(data->size(), (Vector3{256, 20, 256}));
    EXPECT_NE(n.offsetX, 100);
    for (float o : {n.offsetX, n.offsetY, n.offsetX2, n.offsetY2}) {
        EXPECT_GE(o, 0);
        EXPECT_LE(o, 9999);
    }
    // Row i runs along world z: the flat start is the near edge, 10 units high.
    EXPECT_FLOAT_EQ(terrain->SampleHeight({128, 0, 5}), 10);
    // The second argument is the row, and 9 is the last row of the flat strip. GetHeight returns
    // the fraction 0.5, which a depth of 20 turns into the 10 units sampled above.
    EXPECT_FLOAT_EQ(data->GetHeight(200, 9), 0.5f);
    EXPECT_EQ(data->GetHeight(256, 100), 0) << "the last row and column are not written";
    EXPECT_TRUE(errors().empty());
}

TEST_F(GeneratedTerrain, SettingsThatMakeNoSenseLeaveTheTerrainAsItWas) {
    struct Case {
        const char* what;
        int width, height, depth;
    };
    for (Case c : {Case{"zero width", 0, 256, 20}, Case{"zero height", 256, 0, 20}, Case{"too wide", 4097, 256, 20},
                   Case{"negative depth", 256, 256, -1}}) {
        SCOPED_TRACE(c.what);
        auto data = std::make_shared<TerrainData>();
        // 65 differs from the 257 that a 256-wide terrain gets, so a partly applied setting would
        // show.
        data->setHeightmapResolution(65);
        TerrainNoise& n = noise(c.width, c.height, 10, 20);
        n.depth = c.depth;
        // The log grows from case to case, so each case checks for one more error than before.
        size_t before = errors().size();
        auto result = n.GenerateTerrain(data);
        EXPECT_EQ(result, data);
        EXPECT_EQ(data->heightmapResolution(), 65);
        EXPECT_EQ(data->size(), (Vector3{256, 20, 256}));
        EXPECT_EQ(errors().size(), before + 1);
    }
}

TEST_F(GeneratedTerrain, StonesAreScatteredOverTheAreaAtOneHeight) {
    GameObject& stone = GameObject::Create("stone");
    stone.setTag("Stone");
    GameObject::Create("scatter").AddComponent<GenStones>().origin = Ref<GameObject>(&stone);
    runFrames(1);
    int count = 0;
    for (auto& go : GameObject::FindGameObjectsWithTag("Stone")) {
        // The template carries the same tag, so only the copies are counted.
        if (go->name() != "stone(Clone)") continue;
        Transform* t = &go->transform();
        ++count;
        Vector3 p = t->position();
        ASSERT_GE(p.x, GenStones::kMinX);
        ASSERT_LE(p.x, GenStones::kMaxX);
        ASSERT_GE(p.z, GenStones::kMinZ);
        ASSERT_LE(p.z, GenStones::kMaxZ);
        ASSERT_FLOAT_EQ(p.y, GenStones::kHeight);
        ASSERT_EQ(t->parent(), nullptr);
    }
    EXPECT_EQ(count, 5000);
}

TEST_F(GeneratedTerrain, StonesWithoutATemplateSaySoOnce) {
    GameObject::Create("scatter").AddComponent<GenStones>();
    runFrames(3);
    EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
}  // namespace gorge::test
