// The game-to-GL conversion and frustum culling, on the CPU.
#include <gtest/gtest.h>

#include "engine/render/RenderMath.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/ScreenState.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

TEST(GlBoundary, ThingsAheadOfTheCameraLandInFrontAndRightIsRight) {
    Matrix4x4 vp = render::viewProjection({0, 0, 0}, Quaternion::identity(), Matrix4x4::Perspective(60, 1, 0.1f, 100));
    Vector4 ahead = vp * Vector4{0, 0, 10, 1};
    EXPECT_GT(ahead.w, 0);
    // GL keeps depths from -1 to 1 after the divide by w; 10 m lies between the planes at 0.1 and
    // 100.
    EXPECT_LT(std::abs(ahead.z / ahead.w), 1);
    Vector4 right = vp * Vector4{3, 0, 10, 1};
    // At 10 m a 60 degree view reaches 10 * tan(30°) = 5.8 m to each side, so 3 m lands near 0.52.
    // The loose bound is there for the sign: a mirrored axis would fail it.
    EXPECT_GT(right.x / right.w, 0.1f);
    Vector4 up = vp * Vector4{0, 3, 10, 1};
    EXPECT_GT(up.y / up.w, 0.1f);
    Vector4 behind = vp * Vector4{0, 0, -10, 1};
    // Dividing by a negative w would mirror the point back into view, so the sign of w is what
    // tells behind from ahead.
    EXPECT_LT(behind.w, 0);
}

TEST(Frustum, KeepsWhatTheCameraCanSee) {
    // Looking along +x from the origin.
    Matrix4x4 vp = render::viewProjection({0, 0, 0}, Quaternion::Euler(0, 90, 0), Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 200));
    auto f = render::Frustum::fromViewProjection(vp);
    struct Case { Vector3 center; float half; bool visible; };
    // At x = 20 the side edge of the view is at z = 20 * tan(30°) * 16 / 9, about 20.5. The small
    // box at z = 40 is past it, while the big one spans 5 to 35 and straddles it.
    const Case cases[] = {
        {{20, 0, 0}, 0.5f, true},     // ahead
        {{-20, 0, 0}, 0.5f, false},   // behind
        {{20, 0, 40}, 0.5f, false},   // far off to the side
        {{20, 0, 20}, 15.0f, true},   // big and overlapping the edge
        {{250, 0, 0}, 1.0f, false},   // beyond the far plane
        {{0.1f, 0, 0}, 0.05f, false}, // nearer than the near plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.intersects({c.center, {c.half, c.half, c.half}}), c.visible)
            << c.center.x << "," << c.center.y << "," << c.center.z;
}

// A batch takes the fog variant as soon as any member's farthest corner is as far as the fog's start.
TEST(FogReach, ABatchIsFoggedWhenAnyMembersFarthestCornerReachesTheFogStart) {
    auto item = [](Vector3 center, float half) {
        render::DrawItem d;
        d.bounds = {center, {half, half, half}};
        return d;
    };
    struct Case { const char* name; std::vector<render::DrawItem> members; bool fogged; };
    // With the eye at the origin and fog from 60, the distance to the farthest corner decides. The
    // box beside the camera has its corner at 59.9 and stays clear, though centre distance plus
    // half diagonal, 59.5 + 0.7, would wrongly reach the fog.
    const Case cases[] = {
        {"small and near", {item({0, 0, 10}, 1)}, false},
        {"near centre, far corner", {item({0, 0, 50}, 11)}, true},  // corner at (11, 11, 61)
        {"around the camera, wholly inside", {item({0, 0, 0}, 30)}, false},  // corner 52 m off
        {"around the camera, corners past", {item({0, 0, 0}, 40)}, true},
        {"beside the camera on one side", {item({-59.5f, 0, 0}, 0.4f)}, false},
        {"one near member, one far", {item({0, 0, 5}, 1), item({0, 0, 80}, 1)}, true},
    };
    for (const Case& c : cases) {
        std::vector<const render::DrawItem*> items;
        // The pointers refer to the case's own members, which outlive the call.
        for (const render::DrawItem& d : c.members) items.push_back(&d);
        render::Batch b{0, items.size(), nullptr};
        EXPECT_EQ(render::BatchReachesFog(items, b, {0, 0, 0}, 60), c.fogged) << c.name;
    }
}

class Queue : public test::HeadlessWorld {
protected:
    GameObject& box(const std::string& name, Vector3 p, Color color = Color::white()) {
        GameObject& go = GameObject::Create(name);
        go.transform().setPosition(p);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>().color = color;
        return go;
    }
};

TEST_F(Queue, CullsThousandsOfSmallObjectsAndSortsTransparentOnesBackToFront) {
    // Forty columns by fifty rows; i / 40 is an integer division, so z steps from -50 to -99.
    for (int i = 0; i < 2000; ++i) box("far", {static_cast<float>(i % 40) - 20, 0, -50.0f - i / 40});  // behind
    box("near", {0, 0, 5});
    box("glass near", {0, 0, 8}, {1, 1, 1, 0.5f});
    box("glass far", {0, 0, 30}, {1, 1, 1, 0.5f});
    box("hidden", {0, 0, 12}).GetComponent<MeshRenderer>()->setEnabled(false);

    render::SceneView view;
    render::collectScene(view);
    // The 2000 far boxes plus three: the disabled renderer is dropped while collecting, before any
    // culling, so it must not show up in the culled count either.
    EXPECT_EQ(view.items.size(), 2003u);
    auto f = render::Frustum::fromViewProjection(
        render::viewProjection({0, 0, 0}, Quaternion::identity(), Matrix4x4::Perspective(60, 1.6f, 0.3f, 500)));
    render::CameraQueue q;
    render::buildQueue(view, f, {0, 0, 0}, q);
    EXPECT_EQ(q.culled, 2000);
    ASSERT_EQ(q.opaque.size(), 1u);
    ASSERT_EQ(q.transparent.size(), 2u);
    // The farther glass comes first, so that the nearer one blends over it.
    EXPECT_NEAR(q.transparent[0]->bounds.center.z, 30, 1e-4f);
}

// The scene's first enabled light on an active object lights the frame, whichever was made first.
TEST_F(Queue, TheFirstLightInTheScenesOrderLightsTheFrame) {
    GameObject& off = GameObject::Create("off");
    GameObject& inactive = GameObject::Create("inactive");
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    // Lights are added in the reverse of the objects' order, so picking by the time a light was
    // added would give the wrong one.
    second.AddComponent<Light>();
    Light& sun = first.AddComponent<Light>();
    off.AddComponent<Light>().setEnabled(false);
    inactive.AddComponent<Light>();
    inactive.setActive(false);

    render::SceneView view;
    render::collectScene(view);
    EXPECT_EQ(view.light, &sun);
    first.setActive(false);
    // Collecting again into the same view has to replace the light found before.
    render::collectScene(view);
    ASSERT_TRUE(view.light);
    EXPECT_EQ(view.light->name(), "second");
}

TEST_F(Queue, CameraPicksTheMainOneAndProjectsToPixels) {
    // Pixel results depend on this shared size; it is put back to 0 by 0 at the end so that it
    // does not leak into other tests.
    ui::setScreenSize(800, 600);
    GameObject& back = GameObject::Create("back");
    back.AddComponent<Camera>().depth = 5;
    GameObject& main = GameObject::Create("main");
    main.setTag("MainCamera");
    auto& cam = main.AddComponent<Camera>();
    cam.depth = 1;
    // The tag decides here, with both cameras enabled; once the tagged one is disabled below, the
    // other takes over.
    EXPECT_EQ(Camera::main().getOrNull(), &cam);
    EXPECT_EQ(Camera::allCameras().front().getOrNull(), &cam);  // lowest depth draws first
    Vector3 centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 400, 1e-2f);
    EXPECT_NEAR(centre.y, 300, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 2, 10}).y, 300);  // higher in the world is higher on screen
    // Halving the vertical field of view magnifies by tan(30°) / tan(15°).
    float wide = 300 - cam.WorldToScreenPoint({0, 2, 10}).y;
    cam.fieldOfView = 30;
    float narrow = 300 - cam.WorldToScreenPoint({0, 2, 10}).y;
    EXPECT_NEAR(narrow / wide, std::tan(kPi / 6) / std::tan(kPi / 12), 1e-3f);
    cam.setEnabled(false);
    EXPECT_EQ(Camera::main()->name(), "back");
    ui::setScreenSize(0, 0);
}

}  // namespace
}  // namespace gorge
