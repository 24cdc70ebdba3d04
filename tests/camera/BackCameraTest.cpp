/*
 * Checks the camera's field of view and roll as plain arithmetic, then the whole component in a
 * headless scene. The static functions take the previous value and return the next, so those tests
 * need no objects. The fixture builds a target, two cameras and the control record that supplies
 * the throttle, and wires them to the rig. Each scene test then poses the objects and runs single
 * frames.
 */
#include "camera/camSwitcher.h"
#include "support/HeadlessWorld.h"
#include "support/VectorExpect.h"

namespace gorge {
namespace {

constexpr float kFrame = 1.0f / 60;

struct ViewCase {
    const char* name;
    float fovBefore, vertical, fovAfter;
};

class FieldOfView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FieldOfView, ThrottleWidensAndTheViewDriftsBackToSixty) {
    EXPECT_NEAR(camSwitcher::NextFieldOfView(GetParam().fovBefore, GetParam().vertical, kFrame), GetParam().fovAfter, 1e-4f);
}

// At 60 frames a second full throttle adds 1/3 degree and the drift towards 60 takes back 1/6, so
// 60 becomes 60.167. The limits of 50 and 85 apply before the drift: 30 is raised to 50 and then
// drifts to 50.167, and 85 under full throttle still ends at 84.833.
INSTANTIATE_TEST_SUITE_P(OneFrame, FieldOfView,
                         ::testing::Values(ViewCase{"FullThrottleFromRest", 60, 1, 60 + 1.0f / 3 - 1.0f / 6},
                                           ViewCase{"FullThrottleAtTheWidest", 85, 1, 85 - 1.0f / 6},
                                           ViewCase{"CoastingFromTheWidest", 85, 0, 85 - 1.0f / 6},
                                           ViewCase{"BelowRestDriftsUp", 55, 0, 55 + 1.0f / 6},
                                           ViewCase{"BrakingNarrowsToTheFloor", 50, -1, 50 + 1.0f / 6},
                                           ViewCase{"TooNarrowIsRaised", 30, 0, 50 + 1.0f / 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten seconds of throttle is far more than the 150 frames needed to gain 25 degrees at a net 1/6
// each. The way back also takes 150 frames, so after 149 the view is still about 60.17.
TEST(FieldOfViewOverTime, NeverPassesEightyFiveAndComesBackInTwoAndAHalfSeconds) {
    float fov = 60;
    for (int i = 0; i < 600; ++i) {
        fov = camSwitcher::NextFieldOfView(fov, 1, kFrame);
        ASSERT_LE(fov, 85.0f);
    }
    fov = 85;
    for (int i = 0; i < 149; ++i) fov = camSwitcher::NextFieldOfView(fov, 0, kFrame);
    EXPECT_GT(fov, 60.0f);
    fov = camSwitcher::NextFieldOfView(fov, 0, kFrame);
    EXPECT_NEAR(fov, 60.0f, 1e-3f);
}

// Rolls above 180 count as negative: 330 is -30 and gives -3. At exactly 0 or 180 the last roll is
// returned unchanged.
TEST(CameraRoll, IsATenthOfTheTargetsRollAndHoldsAtZeroAndOneEighty) {
    const std::tuple<float, float, float> cases[] = {
        {30, 0, 3}, {330, 0, -3}, {90, 0, 9}, {270, 0, -9}, {0, 2.5f, 2.5f}, {180, -4, -4}};
    for (auto [roll, last, expected] : cases) EXPECT_NEAR(camSwitcher::RollFor(roll, last), expected, 1e-4f) << roll;
}

class BackCamera : public test::HeadlessWorld {
protected:
    BackCamera() {
        GameObject::Create("gameScenario").AddComponent<controlHub>();
        target = &GameObject::Create("bike").transform();
        back = &GameObject::Create("back").AddComponent<Camera>();
        around = &GameObject::Create("around").AddComponent<Camera>();
        rig = &GameObject::Create("rig").AddComponent<camSwitcher>();
        rig->backCamera = Ref<Camera>(back);
        rig->aroundCamera = Ref<Camera>(around);
        rig->cameraTarget = Ref<Transform>(target);
    }
    Transform* target;
    Camera* back;
    Camera* around;
    camSwitcher* rig;
};

TEST_F(BackCamera, TurnsTheShortWayAndSitsBehindAndAboveTheTarget) {
    // From 350 to 10 is 20 degrees through 0, and half of that ends at 0. Blending the raw numbers
    // would give 180 and face the camera backwards.
    back->transform().setEulerAngles({10, 350, 0});
    target->setEulerAngles({0, 10, 0});
    target->setPosition({0, 2, 0});
    back->transform().setPosition({0, 3, -3});
    runFrames(1, kFrame);  // heading factor 0.5: half way from 350 to 10, through 0
    float heading = back->transform().eulerAngles().y;
    // A heading just below 360 is as close to 0 as one just above it, so the smaller distance is
    // compared.
    EXPECT_NEAR(std::min(heading, 360 - heading), 0.0f, 0.05f);
    test::expectNear(back->transform().position(), {0, 3, -3}, 0.01f);
    EXPECT_NEAR(back->transform().eulerAngles().x, 10.0f, 0.01f) << "10 degrees of pitch per metre of height";
}

TEST_F(BackCamera, KeepsTheAroundCameraOffWhateverTheSceneDoes) {
    runFrames(1);
    // Both the component and its object are switched on, since each has its own flag and the rig
    // has to clear both in the next frame.
    around->setEnabled(true);
    around->gameObject().setActive(true);
    back->setEnabled(false);
    runFrames(1);
    EXPECT_FALSE(around->enabled());
    EXPECT_FALSE(around->gameObject().activeSelf());
    EXPECT_TRUE(back->enabled());
    EXPECT_EQ(rig->currentCamera.getOrNull(), back);
}

TEST_F(BackCamera, RollsWithTheTargetAndWidensWithTheThrottle) {
    runFrames(1);
    target->setEulerAngles({0, 0, 330});
    GameObject::Find("gameScenario")->GetComponent<controlHub>()->Vertical = 1;
    runFrames(1, kFrame);
    EXPECT_NEAR(rig->currentTargetAngle, -3.0f, 1e-3f);
    // Euler angles read back between 0 and 360, so the roll of -3 appears as 357.
    EXPECT_NEAR(back->transform().eulerAngles().z, 357.0f, 0.01f);
    EXPECT_GT(back->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace gorge
