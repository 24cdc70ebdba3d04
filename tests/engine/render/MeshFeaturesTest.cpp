// Which mesh variant each quality gives a material: the shadow code goes only where it shows.
#include <gtest/gtest.h>

#include "engine/render/MeshVariants.h"

namespace gorge::render {
namespace {

struct FeatureCase {
    const char* name;
    GraphicsQuality quality;
    bool receiveShadows;
    bool unlit;
    bool movingReach;  // the receiver lies where the moving casters can shadow it
    int taps;
    bool moving;
    bool vertexLit;
};

class MeshFeaturesTest : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(MeshFeaturesTest, ShadowCodeOnlyWhereItShows) {
    const FeatureCase& c = GetParam();
    GraphicsSettings g = GraphicsSettings::ForQuality(c.quality);
    DrawItem item;
    item.receiveShadows = c.receiveShadows;
    item.unlit = c.unlit;
    int frameTaps = g.shadowMapSize > 0 && g.pixelLighting ? (g.softShadows ? 4 : 1) : 0;
    MeshFeatures f = MeshFeatures::Of(item, g.pixelLighting, frameTaps, c.movingReach, false);
    EXPECT_EQ(f.shadowTaps, c.taps);
    EXPECT_EQ(f.movingShadow, c.moving);
    EXPECT_EQ(f.vertexLit, c.vertexLit);
    MeshFeatures other = f;
    other.movingShadow = !other.movingShadow;
    EXPECT_NE(f.key(), other.key()) << "the two variants must not share a program";
}

using Q = GraphicsQuality;
INSTANTIATE_TEST_SUITE_P(
    Qualities, MeshFeaturesTest,
    ::testing::Values(FeatureCase{"LowLightsPerVertex", Q::Low, true, false, true, 0, false, true},
                      FeatureCase{"MediumNearTheBike", Q::Medium, true, false, true, 1, true, false},
                      FeatureCase{"MediumAway", Q::Medium, true, false, false, 1, false, false},
                      FeatureCase{"HighNearTheBike", Q::High, true, false, true, 4, true, false},
                      FeatureCase{"HighAway", Q::High, true, false, false, 4, false, false},
                      FeatureCase{"NoShadowsReceived", Q::High, false, false, true, 0, false, false},
                      FeatureCase{"Unlit", Q::Medium, true, true, true, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge::render
