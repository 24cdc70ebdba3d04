/*
 * Checks how a camera eases towards an anchor and turns to a target, and that followCamera turns
 * it without moving it. The fixture runs one start frame with the anchor at z = 10, which puts the
 * camera there, and then moves the anchor to the origin. Each test therefore begins with 10 units
 * left to cover, and z() shows how far a frame got.
 */
#include "camera/DamperCam.h"
#include "camera/followCamera.h"
#include "support/HeadlessWorld.h"
#include "support/VectorExpect.h"

namespace gorge {
namespace {

class ChaseCamera : public test::HeadlessWorld {
protected:
    ChaseCamera() {
        anchor = &GameObject::Create("anchor").transform();
        anchor->setPosition({0, 0, 10});
        target = &GameObject::Create("target").transform();
        target->setPosition({0, 0, 20});
        camera = &GameObject::Create("camera").AddComponent<Camera>();
        damper = &GameObject::Create("rig").AddComponent<DamperCam>();
        damper->destCameraPosition = Ref<Transform>(anchor);
        damper->lookTarget = Ref<Transform>(target);
        damper->thisCamera = Ref<Camera>(camera);
        Time::setMaximumDeltaTime(1);  // so that a slow frame is not cut short
        runFrames(1, 1.0f / 60);       // start: on the anchor
        anchor->setPosition({0, 0, 0});
    }
    // These time settings are static and outlive the fixture. Without the reset, the zero time
    // scale of the pause test would carry over into later tests.
    ~ChaseCamera() override {
        Time::setMaximumDeltaTime(1.0f / 3);
        Time::setTimeScale(1);
    }
    float z() { return camera->transform().position().z; }

    Transform* anchor;
    Transform* target;
    Camera* camera;
    DamperCam* damper;
};

TEST_F(ChaseCamera, StartsOnTheAnchor) {
    // the fixture moved the anchor after the start frame
    EXPECT_FLOAT_EQ(z(), 10.0f);
}

struct EaseCase {
    const char* name;
    float frameTime;
    bool damping;
    float zAfter;  // from 10 towards an anchor at 0
};

class ChaseEase : public ChaseCamera, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(ChaseEase, CoversSpeedTimesFrameTimeOfTheRemainingDistance) {
    damper->isDamping = GetParam().damping;
    runFrames(1, GetParam().frameTime);
    EXPECT_NEAR(z(), GetParam().zAfter, 1e-4f);
}

// The share covered is 1.5 times the frame time: 1/60 s gives 0.025 and leaves 9.75, 1/30 s gives
// 0.05 and leaves 9.5. At 2/3 s the share reaches 1. For 0.9 s it would be 1.35, and the cap at 1
// keeps the camera from overshooting to -3.5.
INSTANTIATE_TEST_SUITE_P(Frames, ChaseEase,
                         ::testing::Values(EaseCase{"SixtyFps", 1.0f / 60, true, 9.75f},  // 2.5 % per frame
                                           EaseCase{"ThirtyFps", 1.0f / 30, true, 9.5f},
                                           EaseCase{"TwoThirdsOfASecondSnaps", 2.0f / 3, true, 0.0f},
                                           EaseCase{"SlowerStillSnaps", 0.9f, true, 0.0f},
                                           EaseCase{"NotDampingSnaps", 1.0f / 60, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no scaled time passing the easing share is 0, but the turn does not depend on time. From
// (0, 0, 10) to (5, 3, 10) the view direction is (5, 3, 0).
TEST_F(ChaseCamera, APauseHoldsThePositionButStillTurnsLevelTowardsTheTarget) {
    Time::setTimeScale(0);
    target->setPosition({5, 3, 10});
    runFrames(3, 1.0f / 60);
    EXPECT_FLOAT_EQ(z(), 10.0f);
    test::expectNear(camera->transform().forward(), Vector3(5, 3, 0).normalized(), 1e-4f);
    EXPECT_NEAR(camera->transform().right().y, 0.0f, 1e-5f) << "no roll";
}

// A missing camera ends the update before the target is used, so the first two frames log nothing.
// Errors accumulate, so the final count of 2 comes from the two frames without a target.
TEST_F(ChaseCamera, WithoutACameraItDoesNothingAndWithoutATargetItLogsEachFrame) {
    damper->thisCamera = nullptr;
    runFrames(2);
    EXPECT_TRUE(errors().empty());
    damper->thisCamera = Ref<Camera>(camera);
    damper->lookTarget = nullptr;
    runFrames(2);
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(ChaseCamera, FollowCameraTurnsWithoutMoving) {
    auto& follow = GameObject::Create("follow").AddComponent<followCamera>();
    follow.mainCamera = Ref<Camera>(camera);
    follow.target = Ref<GameObject>(target->gameObject());
    // Detaches the damper, which would otherwise pull the same camera towards the anchor at the
    // origin and hide whether followCamera moves it.
    damper->thisCamera = nullptr;
    target->setPosition({0, 10, 20});
    runFrames(1);
    EXPECT_FLOAT_EQ(z(), 10.0f);
    test::expectNear(camera->transform().forward(), Vector3(0, 1, 1).normalized(), 1e-4f);
}

}  // namespace
}  // namespace gorge
