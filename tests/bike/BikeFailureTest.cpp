// A bike with a missing piece: the error is logged at the piece's first use, the rest of that
// physics step is skipped, and the next step runs again from the top.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "bike/BikeWorld.h"

namespace gorge::test {
namespace {

struct BrokenCase {
    std::string name;
    std::function<void(BikeController&)> breakIt;
    float horizontal;     // a steering command, for the handlebar's only use
    bool speedMeasured;   // step 5 ran
    bool feedbackWritten; // step 14 ran
};

class BrokenBike : public BikeWorld, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBike, StopsTheStepAtTheFirstUseOfTheMissingPiece) {
    const BrokenCase& c = GetParam();
    const size_t errorsBefore = errors().size();
    const float staleSpeed = bike().bikeSpeed;
    hub().refBikeSpeed = -1;
    hub().Horizontal = c.horizontal;
    c.breakIt(bike());
    for (int i = 0; i < 3; ++i) {
        setSpeed(20);
        step();
    }
    // One error per step: the engine keeps calling the bike.
    EXPECT_EQ(errors().size() - errorsBefore, 3u);
    EXPECT_EQ(bike().bikeSpeed, c.speedMeasured ? 20 : staleSpeed);
    EXPECT_EQ(hub().refBikeSpeed, c.feedbackWritten ? 20 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Bike, BrokenBike,
    ::testing::Values(
        BrokenCase{"NoGears", [](BikeController& b) { b.GearRatio.clear(); }, 0, false, false},
        BrokenCase{"GearOutsideTheRatios", [](BikeController& b) { b.CurrentGear = 6; }, 0, false, false},
        BrokenCase{"NoControlRecord", [](BikeController& b) { b.outsideControls = nullptr; }, 0, false, false},
        BrokenCase{"NoSwingArm", [](BikeController& b) { b.rearPendulumn = nullptr; }, 0, false, false},
        BrokenCase{"NoFork", [](BikeController& b) { b.suspensionFront_down = nullptr; }, 0, false, false},
        BrokenCase{"NoFrontMesh", [](BikeController& b) { b.meshFrontWheel = nullptr; }, 0, false, false},
        BrokenCase{"NoHandlebarWhileSteering", [](BikeController& b) { b.steeringWheel = nullptr; }, 1, true, false},
        BrokenCase{"NoMarkerWhileCoasting", [](BikeController& b) { b.CoM = nullptr; }, 0, true, false},
        BrokenCase{"NoDustEmitter", [](BikeController& b) { b.backdust = nullptr; }, 0, true, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(BikeWorld, AMissingHandlebarIsNoErrorWhileNobodySteers) {
    const size_t errorsBefore = errors().size();
    bike().steeringWheel = nullptr;
    step(3);
    EXPECT_EQ(errors().size(), errorsBefore);
}

TEST_F(BikeWorld, AFrontWheelWithoutAVisualIsNoErrorButNeverTouchesGround) {
    const size_t errorsBefore = errors().size();
    // The mesh stays in use by the fork rule, but no longer hangs under the collider.
    bike().meshFrontWheel->transform().setParent(&bikeTransform());
    bike().isFrontWheelInAir = true;  // as a fresh bike starts
    hub().Vertical = -1;
    setSpeed(20);
    step();
    EXPECT_EQ(errors().size(), errorsBefore);
    EXPECT_TRUE(bike().isFrontWheelInAir);
    EXPECT_FALSE(bike().forgeBlocked);  // the brake section never ran
    EXPECT_EQ(front().brakeTorque, 0);
}

// A stage without "gameScenario": start-up stops at the lookup, before the torque factors.
class BikeWithoutRecord : public HeadlessWorld {};

TEST_F(BikeWithoutRecord, StopsStartUpAndThenEveryStep) {
    loadSceneText(R"({"objects": [
        {"name": "ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"prefab": "bike", "name": "rigid_bike", "position": [0, 0.34, 0]}
    ]})",
                  "bike_without_record");
    // The rider on the bike misses the record too; these are the controller's own.
    auto controllerErrors = [&] {
        return std::count_if(errors().begin(), errors().end(),
                             [](const std::string& e) { return e.find("BikeController.") != std::string::npos; });
    };
    runFrames(1);
    ASSERT_EQ(controllerErrors(), 2);  // start-up, then the first step
    BikeController& bike = *GameObject::Find("rigid_bike")->GetComponent<BikeController>();
    EXPECT_EQ(bike.EngineTorque, 20);  // the scene value, never multiplied
    EXPECT_FALSE(bike.m_body.valid());
    runFrames(2);
    EXPECT_EQ(controllerErrors(), 4);
}

}  // namespace
}  // namespace gorge::test
