// The carry check: which hits attach the bike, when it is let go, and the camera switch.

#include <gtest/gtest.h>

#include "level/MovingObject.h"
#include "engine/physics/PhysicsFixture.h"

namespace gorge::test {
namespace {

constexpr int kPlatformLayer = 10;

class CarryCheck : public PhysicsWorldTest {
protected:
    void SetUp() override {
        bike_ = &GameObject::Create("rigid_bike");
        bike_->setTag("Player");
        bike_->setLayer(Layers::IgnoreRaycast);
        regular_ = camera("MSCamera");
        damper_ = camera("DamperCamera");
    }
    // A static slab whose top is at y = 0, with a carrier on it.
    MovingObject& platform(const std::string& name, float x, bool cameras = true) {
        GameObject& go = box(name, {x, -0.25f, 0}, {4, 0.5f, 4}, 0, kPlatformLayer);
        auto& m = go.AddComponent<MovingObject>();
        m.moving_terrain_layermask = LayerMask{1 << kPlatformLayer};
        if (cameras) {
            setCamera(m, "MSCamera", regular_);
            setCamera(m, "DamperCamera", damper_);
        }
        // The tests run the checks themselves, one at a time.
        m.setEnabled(false);
        m.Init();
        return m;
    }
    // Cameras by their registered names, as a scene would set them: this file sees physics, and
    // the render header cannot join it.
    static Behaviour* camera(const std::string& name) {
        Ref<Component> c = GameObject::Create(name).AddComponentByName("Camera");
        return dynamic_cast<Behaviour*>(c.get());
    }
    static void setCamera(MovingObject& m, const std::string& field, Behaviour* camera) {
        const FieldInfo* f = TypeRegistry::Of(m)->Field(field);
        f->assignComponent(f->address(m), camera);
    }
    void bikeAt(Vector3 p) { bike_->transform().setPosition(p); }
    Transform* bikeParent() const { return bike_->transform().parent(); }
    bool damperOn() const { return damper_->enabled() && !regular_->enabled(); }

    GameObject* bike_ = nullptr;
    Behaviour* regular_ = nullptr;
    Behaviour* damper_ = nullptr;
};

TEST_F(CarryCheck, AttachesOnItsOwnHitAndLetsGoOverOpenAir) {
    MovingObject& a = platform("A", 0);
    EXPECT_FALSE(damperOn()) << "Init turns the regular camera on";
    runFrames(1);
    bikeAt({0, 1, 0});
    a.MovingUpdate();
    EXPECT_EQ(bikeParent(), &a.transform());
    EXPECT_TRUE(damperOn());
    EXPECT_EQ(a.cammode, DAMPERMODE);
    bikeAt({20, 1, 0});
    a.MovingUpdate();
    EXPECT_EQ(bikeParent(), nullptr);
    EXPECT_FALSE(damperOn());
    EXPECT_EQ(a.cammode, MSCAMERAMODE);
}

TEST_F(CarryCheck, FromPlatformAToBAndOffLeavesAInDamperModeWithoutSwitchingAgain) {
    MovingObject& a = platform("A", 0);
    MovingObject& b = platform("B", 4);
    runFrames(1);
    bikeAt({0, 1, 0});
    a.MovingUpdate();
    bikeAt({4, 1, 0});
    a.MovingUpdate();  // a hit that is not A's: nothing changes
    EXPECT_EQ(bikeParent(), &a.transform());
    b.MovingUpdate();
    EXPECT_EQ(bikeParent(), &b.transform());
    bikeAt({30, 1, 0});
    a.MovingUpdate();  // A's ray hits nothing, but the bike is not A's child
    b.MovingUpdate();
    EXPECT_EQ(bikeParent(), nullptr);
    EXPECT_FALSE(damperOn());
    EXPECT_EQ(a.cammode, DAMPERMODE);
    EXPECT_EQ(b.cammode, MSCAMERAMODE);
    bikeAt({0, 1, 0});
    a.MovingUpdate();
    EXPECT_EQ(bikeParent(), &a.transform());
    EXPECT_FALSE(damperOn()) << "A thinks the damped camera is on already";
}

TEST_F(CarryCheck, WhichHitsCount) {
    struct Case {
        const char* what;
        float bikeHeight;
        int depth;        // 0 the platform itself, 1 a child, 2 a grandchild, -1 another object in the mask
        bool attached;
    };
    for (Case c : {Case{"the platform", 1, 0, true}, Case{"a child", 1, 1, true}, Case{"a grandchild", 1, 2, false},
                   Case{"another collider", 1, -1, false}, Case{"just within reach", 3.45f, 0, true},
                   Case{"out of reach", 3.6f, 0, false}}) {
        SCOPED_TRACE(c.what);
        MovingObject& m = platform("P", 0);
        GameObject* ground = &m.gameObject();
        if (c.depth != 0) {
            // The platform's own slab goes out of the mask; the piece below the bike takes its place.
            m.gameObject().setLayer(0);
            GameObject& piece = box("piece", {0, -0.25f, 0}, {2, 0.5f, 2}, 0, kPlatformLayer);
            Transform* parent = c.depth < 0 ? nullptr : &m.transform();
            if (c.depth == 2) {
                GameObject& mid = GameObject::Create("mid");
                mid.transform().setParent(&m.transform());
                parent = &mid.transform();
            }
            piece.transform().setParent(parent);
            ground = &piece;
        }
        runFrames(1);
        bikeAt({0, c.bikeHeight, 0});
        m.MovingUpdate();
        EXPECT_EQ(bikeParent() == &m.transform(), c.attached);
        bike_->transform().setParent(nullptr);
        if (ground != &m.gameObject()) Object::Destroy(&ground->transform().root().gameObject());
        Object::Destroy(&m.gameObject());
        runFrames(1);
    }
}

TEST_F(CarryCheck, StaysAttachedOverAnotherColliderUntilARayHitsNothing) {
    MovingObject& m = platform("P", 0);
    box("ledge", {6, -0.25f, 0}, {4, 0.5f, 4}, 0, kPlatformLayer);
    runFrames(1);
    bikeAt({0, 1, 0});
    m.MovingUpdate();
    bike_->transform().setPosition({6, 1, 0});
    m.MovingUpdate();
    EXPECT_EQ(bikeParent(), &m.transform());
    EXPECT_TRUE(damperOn());
    bike_->transform().setPosition({20, 1, 0});
    m.MovingUpdate();
    EXPECT_EQ(bikeParent(), nullptr);
}

TEST_F(CarryCheck, WithoutCamerasItStillCarries) {
    regular_->setEnabled(false);
    MovingObject& m = platform("P", 0, false);
    runFrames(1);
    bikeAt({0, 1, 0});
    m.MovingUpdate();
    EXPECT_EQ(bikeParent(), &m.transform());
    EXPECT_FALSE(regular_->enabled());
    EXPECT_TRUE(damper_->enabled());
    EXPECT_EQ(m.cammode, MSCAMERAMODE);
}

}  // namespace
}  // namespace gorge::test
