// Where the moving shadow layer can fall on screen: the ground under a bike gets a small rectangle
// that holds the bike's shadow, a receiver away from the bike none, and the rest of the view is
// covered once by the bands around the rectangle.
#include <gtest/gtest.h>

#include "engine/render/RenderMath.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ShadowReach.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

using render::PixelRect;
using render::ShadowReach;

class ShadowReachTest : public test::HeadlessWorld {
protected:
    ShadowReachTest() {
        GameObject& sun = GameObject::Create("sun");
        sun.transform().setRotation(Quaternion::Euler(50, 30, 0));
        light = &sun.AddComponent<Light>();
        light->shadowDistance = 60;
        GameObject& bike = GameObject::Create("bike");
        bike.transform().setPosition(kBike);
        bike.AddComponent<MeshFilter>();
        bike.AddComponent<MeshRenderer>();
        render::collectScene(view);
        render::CasterQueue casters;
        for (const render::DrawItem& i : view.items) casters.items.push_back(&i);
        moving = render::ShadowMap::FitMoving(*light, casters, kEye, Vector3::forward(), 1024, 512);
        camera = render::viewProjection(kEye, Quaternion::identity(), Matrix4x4::Perspective(60, 16.0f / 9, 0.1f, 500));
    }
    // The whole moving box as the casters' part of it: the test's bike has a box of its own.
    PixelRect reach(Bounds receiver) const { return ShadowReach::Of(receiver, moving, {-1, -1, 1, 1}, camera, kView); }
    // The pixel of a world point.
    Vector2 pixel(Vector3 p) const {
        Vector4 c = camera * Vector4{p.x, p.y, p.z, 1};
        return {(c.x / c.w * 0.5f + 0.5f) * kView.width, (c.y / c.w * 0.5f + 0.5f) * kView.height};
    }
    static bool holds(const PixelRect& r, Vector2 p) {
        return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
    }

    static constexpr Vector3 kEye{0, 2, 0}, kBike{0, 0.5f, 6};
    static constexpr PixelRect kView{0, 0, 1280, 720};
    Light* light = nullptr;
    render::SceneView view;
    Matrix4x4 moving, camera;
};

TEST_F(ShadowReachTest, TheGroundUnderTheBikeIsShadowedOnlyNearIt) {
    PixelRect ground = reach({{0, -0.5f, 100}, {200, 0.5f, 200}});
    ASSERT_FALSE(ground.empty());
    EXPECT_LT(ground.width * ground.height, kView.width * kView.height / 4)
        << "a patch, not the whole ground: " << ground.width << "x" << ground.height;
    // Where the sun's ray through the bike meets the ground, and the bike's own pixels.
    Vector3 down = light->transform().forward();
    for (Vector3 p : {kBike + down * (-(kBike.y + 0.5f) / down.y), kBike + down * (-kBike.y / down.y)})
        EXPECT_TRUE(holds(ground, pixel(p))) << p.x << " " << p.y << " " << p.z;
    EXPECT_TRUE(holds(reach({kBike, {0.5f, 0.5f, 0.5f}}), pixel(kBike))) << "the bike shadows itself";
}

TEST_F(ShadowReachTest, ReceiversAwayFromTheBikeAreNotReached) {
    EXPECT_TRUE(reach({{30, 2, 10}, {1, 2, 1}}).empty()) << "a wall to the side";
    EXPECT_TRUE(reach({{-6, 0.5f, 6}, {0.5f, 0.5f, 0.5f}}).empty()) << "a rock beside the bike";
}

TEST_F(ShadowReachTest, TheBandsAroundARectangleCoverTheRestOfTheViewOnce) {
    for (PixelRect inside : {PixelRect{100, 200, 300, 100}, PixelRect{0, 0, 50, 720}, PixelRect{1000, 600, 280, 120}}) {
        PixelRect bands[4];
        int n = ShadowReach::Outside(kView, inside, bands);
        long area = static_cast<long>(inside.width) * inside.height;
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(bands[i].empty());
            area += static_cast<long>(bands[i].width) * bands[i].height;
            // No band overlaps the rectangle.
            bool apart = bands[i].x >= inside.x + inside.width || bands[i].x + bands[i].width <= inside.x ||
                         bands[i].y >= inside.y + inside.height || bands[i].y + bands[i].height <= inside.y;
            EXPECT_TRUE(apart) << i;
        }
        EXPECT_EQ(area, static_cast<long>(kView.width) * kView.height);
    }
}

}  // namespace
}  // namespace gorge
