// Which mesh variant each quality gives a material: shadow and light code go only where they show.
#include <gtest/gtest.h>

#include "engine/render/MeshVariants.h"

namespace gorge::render {
namespace {

// The fields from quality to smoothness are inputs, those from taps to specular the expected
// features. Rows are filled by position, so a new field must keep this order.
struct FeatureCase {
    const char* name;
    GraphicsQuality quality;
    bool receiveShadows;
    bool unlit;
    bool movingReach;  // the receiver lies where the moving casters can shadow it
    float smoothness;
    int taps;
    // Needs both a reach by moving casters and shadows at all: the Low rows have the reach but
    // expect false, as their taps are 0.
    bool moving;
    bool vertexLit;
    // Expected only with per-pixel light and some smoothness: 0.2 on High has it, 0.0 on High does
    // not, and 0.9 on Low does not either.
    bool specular;
};

class MeshFeaturesTest : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(MeshFeaturesTest, ShadowAndLightCodeOnlyWhereItShows) {
    const FeatureCase& c = GetParam();
    GraphicsSettings g = GraphicsSettings::ForQuality(c.quality);
    DrawItem item;
    item.receiveShadows = c.receiveShadows;
    item.unlit = c.unlit;
    item.smoothness = c.smoothness;
    // Taps the frame offers before the material has its say: none without a shadow map, 1 for hard
    // shadows, 4 for soft ones. MediumMatteNoShadows still ends at 0, since its item receives
    // none.
    int frameTaps = g.shadowMapSize > 0 ? (g.softShadows ? 4 : 1) : 0;
    MeshFeatures f = MeshFeatures::Of(item, MeshFeatures::LitPerPixel(item, g), frameTaps, c.movingReach, false);
    EXPECT_EQ(f.shadowTaps, c.taps);
    EXPECT_EQ(f.movingShadow, c.moving);
    EXPECT_EQ(f.vertexLit, c.vertexLit);
    EXPECT_EQ(f.specular, c.specular);
    MeshFeatures other = f;
    // Only this flag differs between the two, so the keys can differ only if the flag is part of
    // the key.
    other.movingShadow = !other.movingShadow;
    EXPECT_NE(f.key(), other.key()) << "the two variants must not share a program";
}

using Q = GraphicsQuality;
// Several neighbouring rows differ in one input, which pins a changed result on it: the two Medium
// matte rows that receive shadows differ only in reach, and only the moving flag follows.
INSTANTIATE_TEST_SUITE_P(
    Qualities, MeshFeaturesTest,
    ::testing::Values(FeatureCase{"LowLightsPerVertex", Q::Low, true, false, true, 0.2f, 0, false, true, false},
                      FeatureCase{"LowGlossyStillPerVertex", Q::Low, true, false, true, 0.9f, 0, false, true, false},
                      // Medium: matte materials lit per vertex keep their shadows per pixel.
                      FeatureCase{"MediumMatteNearTheBike", Q::Medium, true, false, true, 0.2f, 1, true, true, false},
                      FeatureCase{"MediumMatteAway", Q::Medium, true, false, false, 0.2f, 1, false, true, false},
                      FeatureCase{"MediumGlossyPerPixel", Q::Medium, true, false, true, 0.8f, 1, true, false, true},
                      FeatureCase{"MediumMatteNoShadows", Q::Medium, false, false, true, 0.2f, 0, false, true, false},
                      FeatureCase{"HighNearTheBike", Q::High, true, false, true, 0.2f, 4, true, false, true},
                      FeatureCase{"HighAway", Q::High, true, false, false, 0.2f, 4, false, false, true},
                      FeatureCase{"HighMatteWithoutHighlight", Q::High, true, false, false, 0.0f, 4, false, false, false},
                      FeatureCase{"NoShadowsReceived", Q::High, false, false, true, 0.2f, 0, false, false, true},
                      FeatureCase{"Unlit", Q::Medium, true, true, true, 0.8f, 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge::render
