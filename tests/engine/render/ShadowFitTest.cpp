// The sun's shadow layers on the CPU: which casters count as moving, and the boxes the layers
// are drawn in (the still one must hold while the camera rides on, and always cover the view).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/CasterMotion.h"
#include "engine/render/ShadowMap.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

class ShadowFit : public test::HeadlessWorld {
protected:
    ShadowFit() {
        GameObject& sun = GameObject::Create("sun");
        sun.transform().setRotation(Quaternion::Euler(50, 30, 0));
        light = &sun.AddComponent<Light>();
        light->shadowDistance = 60;
    }
    GameObject& box(const std::string& name, Vector3 p) {
        GameObject& go = GameObject::Create(name);
        go.transform().setPosition(p);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        return go;
    }
    // Collects the scene and tells the tracker about it, as a drawn frame does.
    void frame() {
        render::collectScene(view);
        motion.Update(view);
    }
    bool moving(const std::string& name) {
        Vector3 p = GameObject::Find(name)->transform().position();
        for (const render::DrawItem& i : view.items)
            if ((i.bounds.center - p).magnitude() < 1e-3f) return motion.isMoving(i);
        ADD_FAILURE() << name << " not drawn";
        return false;
    }
    static bool inside(const Matrix4x4& vp, Vector3 p) {
        Vector4 c = vp * Vector4{p.x, p.y, p.z, 1};
        return std::abs(c.x) <= 1 && std::abs(c.y) <= 1 && std::abs(c.z) <= 1;
    }

    Light* light = nullptr;
    render::SceneView view;
    render::CasterMotion motion;
};

TEST_F(ShadowFit, ACasterMovesFromItsFirstChangeUntilItHasStoodStillAWhile) {
    box("rock", {0, 0, 5});
    GameObject& bike = box("bike", {3, 0, 5});
    frame();
    EXPECT_FALSE(moving("bike")) << "a caster that just appeared is taken as still";
    bike.transform().setPosition({3, 0, 5.2f});
    frame();
    EXPECT_TRUE(moving("bike"));
    EXPECT_FALSE(moving("rock"));
    bike.transform().setPosition({3, 0, 5.2f + 1e-6f});  // a resting body's tremble is no move
    for (int i = 1; i < render::CasterMotion::kStillFrames; ++i) frame();
    EXPECT_TRUE(moving("bike"));
    frame();
    EXPECT_FALSE(moving("bike"));
}

TEST_F(ShadowFit, TheStillBoxHoldsWhileTheCameraRidesOnAndAlwaysCoversTheView) {
    const int size = 1024;
    Matrix4x4 last;
    int changes = 0;
    // 40 m of riding along z in 5 cm steps, looking ahead.
    for (int i = 0; i <= 800; ++i) {
        Vector3 eye{0, 2, i * 0.05f};
        Matrix4x4 vp = render::ShadowMap::FitStill(*light, eye, Vector3::forward(), size);
        if (i > 0 && std::memcmp(vp.m, last.m, sizeof vp.m) != 0) ++changes;
        last = vp;
        // The near part of the view: everything within 55 % of the shadow distance of its middle.
        Vector3 middle = eye + Vector3::forward() * 27;
        for (Vector3 d : {Vector3{33, 0, 0}, Vector3{-33, 0, 0}, Vector3{0, 33, 0}, Vector3{0, -33, 0},
                          Vector3{0, 0, 33}, Vector3{0, 0, -33}, Vector3{19, 19, 19}, Vector3{-19, -19, 19}})
            ASSERT_TRUE(inside(vp, middle + d)) << "eye at z " << eye.z;
    }
    EXPECT_GT(changes, 0);
    EXPECT_LT(changes, 20) << "the still layer would be redrawn every few frames";
}

TEST_F(ShadowFit, TheMovingBoxFitsItsCastersWithinTheStillOne) {
    box("bike", {2, 0.5f, 6});
    box("lift", {-1, 3, 8});
    frame();
    render::CasterQueue casters;
    for (const render::DrawItem& i : view.items) casters.items.push_back(&i);
    Vector3 eye{0, 2, 0};
    Matrix4x4 vp = render::ShadowMap::FitMoving(*light, casters, eye, Vector3::forward(), 1024, 512);
    for (const render::DrawItem* i : casters.items)
        for (Vector3 corner : {i->bounds.min(), i->bounds.max()}) EXPECT_TRUE(inside(vp, corner));
    // Small casters get a small box: its texels are far finer than the still layer's.
    Vector4 a = vp * Vector4{0, 0, 7, 1}, b = vp * Vector4{1, 0, 7, 1};
    Matrix4x4 still = render::ShadowMap::FitStill(*light, eye, Vector3::forward(), 1024);
    Vector4 sa = still * Vector4{0, 0, 7, 1}, sb = still * Vector4{1, 0, 7, 1};
    EXPECT_GT(std::abs(b.x - a.x), 5 * std::abs(sb.x - sa.x));
}

TEST_F(ShadowFit, TheMovingLayerIsFilteredOnlyWhenStretchedAcrossTheView) {
    box("bike", {0, 0.5f, 6});
    frame();
    render::CasterQueue casters;
    for (const render::DrawItem& i : view.items) casters.items.push_back(&i);
    Vector3 eye{0, 2, 0};
    Matrix4x4 still = render::ShadowMap::FitStill(*light, eye, Vector3::forward(), 1024);
    Matrix4x4 tight = render::ShadowMap::FitMoving(*light, casters, eye, Vector3::forward(), 1024, 512);
    EXPECT_FALSE(render::ShadowMap::MovingNeedsFilter(tight, 512, still, 1024)) << "a bike alone";
    // Swaying trees on both sides of the road, 40 m apart.
    box("tree left", {-20, 3, 20});
    box("tree right", {20, 3, 30});
    frame();
    casters.items.clear();
    for (const render::DrawItem& i : view.items) casters.items.push_back(&i);
    Matrix4x4 wide = render::ShadowMap::FitMoving(*light, casters, eye, Vector3::forward(), 1024, 512);
    EXPECT_TRUE(render::ShadowMap::MovingNeedsFilter(wide, 512, still, 1024)) << "its steps would show";
}

}  // namespace
}  // namespace gorge
