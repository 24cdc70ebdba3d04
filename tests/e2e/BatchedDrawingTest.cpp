// What the renderer saves must not change what it shows: copies of one mesh and material are
// drawn in one call without mixing materials, the shadow is redrawn only where a caster moved,
// and every quality level and resolution scale draws the same view.
#include <gtest/gtest.h>

#include <array>

#include "e2e/DemoWindow.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {
namespace {

// A plane, a red and a blue box, and a sun low from the -x side, so the red box throws its
// shadow onto the ground at +x, where the camera sees it.
const char* const kScene = R"({
 "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -6], "rotation": [30, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "rotation": [60, 90, 0], "components": [{"type": "Light", "shadowStrength": 1, "shadowDistance": 30}]},
  {"name": "ground", "components": [{"type": "MeshFilter", "primitive": "Plane"},
                                    {"type": "MeshRenderer", "color": [0.8, 0.8, 0.8]}]},
  {"name": "red", "position": [0, 0.5, 0], "components": [{"type": "MeshFilter", "primitive": "Box"},
                                    {"type": "MeshRenderer", "color": [0.9, 0.1, 0.1]}]},
  {"name": "blue", "position": [-2.5, 0.5, 0], "components": [{"type": "MeshFilter", "primitive": "Box"},
                                    {"type": "MeshRenderer", "color": [0.1, 0.1, 0.9]}]}
 ]})";

class Batching : public test::SceneWindow {
protected:
    Batching() : SceneWindow(480, 270, "batching", kScene) {}
    int brightnessAt(Vector3 world) {
        auto c = colourAt(world);
        return c[0] + c[1] + c[2];
    }
    static constexpr Vector3 kShadowSpot{0.8f, 0, 0};
};

TEST_F(Batching, CopiesOfOneMeshAndMaterialShareOneDrawAndKeepTheirOwnColours) {
    for (int i = 0; i < 300; ++i) {
        GameObject& go = GameObject::Create("pebble");
        go.transform().setPosition({static_cast<float>(i % 30) * 0.3f - 4.5f, 0.05f, 2.0f + static_cast<float>(i / 30) * 0.3f});
        go.transform().setLocalScale({0.1f, 0.1f, 0.1f});
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>().color = Color(0.3f + 0.002f * static_cast<float>(i), 0.5f, 0.5f);
    }
    frames(1);
    const render::RenderStats& s = renderer->stats();
    EXPECT_GE(s.drawnItems, 303);
    // Camera: ground, the boxes (pebbles, red and blue in their own colours), sky; shadow map:
    // ground and the boxes' mesh; the edge filter's blocks, marks and cells.
    EXPECT_LE(s.drawCalls, 8) << "copies are drawn one by one";
    auto red = colourAt({0, 0.5f, -0.5f}), blue = colourAt({-2.5f, 0.5f, -0.5f});
    EXPECT_GT(red[0], 2 * red[2]) << "the red box";
    EXPECT_GT(blue[2], 2 * blue[0]) << "the blue box";
}

TEST_F(Batching, TheShadowIsRedrawnOnlyWhereACasterMovesAndFollowsIt) {
    frames(1);
    EXPECT_GE(renderer->stats().shadowPasses, 1);
    int shaded = brightnessAt(kShadowSpot);
    frames(1);
    EXPECT_EQ(renderer->stats().shadowPasses, 0);
    EXPECT_EQ(brightnessAt(kShadowSpot), shaded) << "the kept map must still cast the shadow";

    Transform& red = GameObject::Find("red")->transform();
    const Vector3 newSpot = kShadowSpot + Vector3{0, 0, 3};
    for (int i = 0; i < 5; ++i) {
        red.setPosition({0, 0.5f, 2.6f + 0.1f * static_cast<float>(i)});
        frames(1);
    }
    // Once it is known to move, only the small moving layer (512 texels a side at medium) is redrawn.
    EXPECT_EQ(renderer->stats().shadowTexels, 512 * 512) << "the still layer was redrawn for one moving box";
    EXPECT_GT(brightnessAt(kShadowSpot), shaded + 60) << "the shadow stayed behind after its caster moved";
    EXPECT_LT(brightnessAt(newSpot), brightnessAt(newSpot + Vector3{-3, 0, 0}) - 60) << "no shadow under the moved box";

    // Still for a second, it goes back into the still layer, and the shadow with it.
    frames(61);
    int settled = brightnessAt(newSpot);
    frames(1);
    EXPECT_EQ(renderer->stats().shadowPasses, 0);
    EXPECT_EQ(brightnessAt(newSpot), settled);
    EXPECT_LT(settled, brightnessAt(newSpot + Vector3{-3, 0, 0}) - 60);
}

struct QualityCase {
    const char* name;
    GraphicsQuality quality;
    float resolutionScale;
    bool shadows;
    int screenPasses;  // full-screen passes after the 3D view
};

class EveryQuality : public Batching, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(EveryQuality, DrawsTheSameViewAtTheWindowsSize) {
    Graphics::setQuality(GetParam().quality);
    Graphics::setResolutionScale(GetParam().resolutionScale);
    frames(1);
    EXPECT_TRUE(errors.empty()) << errors.front();
    int w = 0, h = 0;
    renderer->readPixels(w, h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    EXPECT_EQ(renderer->stats().screenPasses, GetParam().screenPasses);
    auto red = colourAt({0, 0.5f, -0.5f});
    EXPECT_GT(red[0], 2 * red[2]);
    int lit = brightnessAt({-1.2f, 0, -1.5f}), spot = brightnessAt(kShadowSpot);
    if (GetParam().shadows) {
        EXPECT_LT(spot, lit - 60);
    } else {
        EXPECT_NEAR(spot, lit, 30);
    }
}

// Medium lights matte faces per vertex and keeps only the shadow per pixel: on the flat ground the
// sun, the sky light and the shadow must come out as high's light per pixel does.
TEST_F(Batching, MediumLightsFlatFacesInAndOutOfTheShadowAsHighDoes) {
    auto sample = [&](GraphicsQuality q) {
        Graphics::setQuality(q);
        frames(1);
        return std::array<std::array<int, 3>, 2>{colourAt({-1.2f, 0, -1.5f}), colourAt(kShadowSpot)};
    };
    auto high = sample(GraphicsQuality::High), medium = sample(GraphicsQuality::Medium);
    for (int spot = 0; spot < 2; ++spot)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(medium[spot][c], high[spot][c], 6) << (spot ? "in the shadow" : "in the sun") << ", channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Graphics, EveryQuality,
                         // Low draws straight into the window; medium copies the view under its
                         // edge filter, which also scales up;
                         // high resolves its samples, and a scaled high needs a second copy.
                         ::testing::Values(QualityCase{"low", GraphicsQuality::Low, 1.0f, false, 0},
                                           QualityCase{"medium", GraphicsQuality::Medium, 1.0f, true, 2},
                                           QualityCase{"high", GraphicsQuality::High, 1.0f, true, 1},
                                           QualityCase{"mediumAtHalfScale", GraphicsQuality::Medium, 0.5f, true, 1},
                                           QualityCase{"highAtThreeQuarters", GraphicsQuality::High, 0.75f, true, 2},
                                           QualityCase{"lowAtThreeQuarters", GraphicsQuality::Low, 0.75f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge
