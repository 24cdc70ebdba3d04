// Rays through the cached regions of the still tree must meet the same objects in the same order
// as Bullet's walk of the whole broadphase, or ties between equally near hits would go another way.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/RayRegions.h"

using namespace gorge;

namespace {

// Records the proxies a ray reaches, in order.
struct Recorder : btBroadphaseRayCallback {
    std::vector<const btBroadphaseProxy*> seen;
    Recorder(const btVector3& from, const btVector3& to) { aimBroadphaseRay(*this, from, to); }
    bool process(const btBroadphaseProxy* proxy) override {
        seen.push_back(proxy);
        return true;
    }
};

// A road of overlapping slabs, all with their tops at one height (the ties), in a world whose
// broadphase has moved them into its still tree.
class RayRegionsTest : public ::testing::Test {
public:
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    WatchedBroadphase broadphase;
    btBoxShape slab{btVector3(2, 0.5f, 3)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;  // outlive the world, which unlinks them
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    void SetUp() override {
        // As the game's world: still objects asleep, their boxes not refreshed every pass.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 60; ++i) add(btVector3(btScalar(i % 3) * 1.5f, 0, btScalar(i) * 2.5f));
        settle();
    }
    btCollisionObject& add(const btVector3& at) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(&slab);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(obj.get());
        obj->setActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(obj));
        return *objects.back();
    }
    // Enough pair passes for new objects to join the still tree and for its re-balancing to end.
    void settle() {
        for (int i = 0; i < 200; ++i) world.performDiscreteCollisionDetection();
    }
    // Short rays down onto a stretch of the road, as a bike's wheels cast them; `spread` metres
    // across and along it.
    void expectSameWalks(RayRegions& regions, const char* when, btScalar spread = 10) {
        for (int i = 0; i < 100; ++i) {
            btScalar z = 45 + btScalar(i) * spread / 100;
            btVector3 from(btScalar(i % 7) * spread / 20, 1.2f, z), to = from - btVector3(0, 1.1f, 0);
            Recorder whole(from, to), cached(from, to);
            broadphase.btDbvtBroadphase::rayTest(from, to, whole);
            regions.rayTest(from, to, cached);
            ASSERT_EQ(cached.seen, whole.seen) << when << ", ray " << i;
        }
    }
};

TEST_F(RayRegionsTest, RaysMeetTheObjectsInTheOrderOfTheWholeTreeWalk) {
    RayRegions regions(broadphase);
    expectSameWalks(regions, "settled");
    // Each change reshapes the still tree; a region listed before it must not be used after it.
    struct Change {
        const char* name;
        void (*apply)(RayRegionsTest&);
    };
    const Change changes[] = {
        {"a slab moved", [](RayRegionsTest& t) {
             btCollisionObject& o = *t.objects[20];
             o.getWorldTransform().setOrigin(o.getWorldTransform().getOrigin() + btVector3(0, 0, 0.4f));
             t.world.updateSingleAabb(&o);
         }},
        {"a slab removed", [](RayRegionsTest& t) { t.world.removeCollisionObject(t.objects[19].get()); }},
        {"a slab added", [](RayRegionsTest& t) { t.add(btVector3(0.7f, 0, 50)); }},
    };
    for (const Change& c : changes) {
        c.apply(*this);
        expectSameWalks(regions, c.name);  // while the moved ones are still in the moving tree
        settle();
        expectSameWalks(regions, c.name);
    }
}

TEST_F(RayRegionsTest, RaysMeetMovingObjectsInOrderWhileTheyMove) {
    RayRegions regions(broadphase);
    std::vector<btCollisionObject*> movers;
    for (int i = 0; i < 12; ++i) {
        btCollisionObject& o = add(btVector3(btScalar(i % 4), 0.2f, 46 + btScalar(i) * 0.7f));
        o.forceActivationState(DISABLE_DEACTIVATION);  // refreshed in every pair pass, never still
        movers.push_back(&o);
    }
    world.performDiscreteCollisionDetection();
    for (int round = 0; round < 6; ++round) {
        // Within a metre: the rays share one list until the moving tree changes.
        expectSameWalks(regions, "before the movers move", 1);
        // A third of them leave the stretch, or come back into it from far away.
        for (size_t i = round % 3; i < movers.size(); i += 3) {
            btTransform& t = movers[i]->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0, 0, t.getOrigin().z() < 60 ? 30.0f : -30.0f));
            world.updateSingleAabb(movers[i]);
            expectSameWalks(regions, "after a mover moved", 1);
        }
        world.performDiscreteCollisionDetection();
    }
}

TEST_F(RayRegionsTest, LongRaysWalkTheWholeTree) {
    RayRegions regions(broadphase);
    btVector3 from(1, 0.2f, -5), to(1, 0.2f, 200);
    Recorder whole(from, to), cached(from, to);
    broadphase.btDbvtBroadphase::rayTest(from, to, whole);
    regions.rayTest(from, to, cached);
    EXPECT_EQ(cached.seen, whole.seen);
    EXPECT_GT(whole.seen.size(), 50u);
}

}  // namespace
