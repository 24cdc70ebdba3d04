/*
 * Checks how keys and a gamepad stick become axis values between -1 and 1. The first tests call
 * the stepping, stick and settings-parsing functions directly with fixed numbers. The later ones
 * feed events into the input system of a headless world, run frames so the axes are updated, and
 * read the result through Input.
 */
#include <gtest/gtest.h>

#include "engine/input/AxisSettings.h"
#include "engine/input/InputSystem.h"
#include "platform/input.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

struct StepCase {
    const char* what;
    float value, target;
    bool snap;
    float expected;
};

class KeyAxisStep : public ::testing::TestWithParam<StepCase> {};

// Each case is a single step of 0.1 s, so with a rate of 3 the value can move by at most 0.3.
TEST_P(KeyAxisStep, MovesAsTheSettingsSay) {
    const StepCase& c = GetParam();
    AxisSetting s;  // gravity 3, sensitivity 3, dead 0.001
    s.snap = c.snap;
    EXPECT_NEAR(stepKeyAxis(c.value, c.target, s, 0.1f), c.expected, 1e-6f) << c.what;
}

// With snap, 0.8 drops to 0 before the step and ends at -0.3; without it, 0.8 - 0.3 leaves 0.5. In
// the last case 0.3005 - 0.3 leaves 0.0005, which is below the dead zone of 0.001.
INSTANTIATE_TEST_SUITE_P(Cases, KeyAxisStep, ::testing::Values(
    StepCase{"a press ramps up at the sensitivity", 0, 1, true, 0.3f},
    StepCase{"the ramp stops at the target", 0.9f, 1, true, 1},
    StepCase{"a release falls back at the gravity", 0.5f, 0, true, 0.2f},
    StepCase{"with snap, reversing starts again from zero", 0.8f, -1, true, -0.3f},
    StepCase{"without snap, reversing runs through the old side", 0.8f, -1, false, 0.5f},
    StepCase{"a value inside the dead zone reads as zero", 0.3005f, 0, true, 0}));

TEST(StickAxis, AppliesTheDeadZoneRescaleAndInversion) {
    // Picked by position, so this test depends on the order of the default settings.
    AxisSetting s = defaultAxisSettings()[3];  // the stick's "Vertical": dead 0.19, inverted
    EXPECT_EQ(stickAxisValue(0.15f, s), 0);
    EXPECT_NEAR(stickAxisValue(1.0f, s), -1, 1e-6f);  // stick pulled down (SDL +y) is negative
    // The range beyond the dead zone is stretched to fill 0 to 1: (0.595 - 0.19) / (1 - 0.19) =
    // 0.405 / 0.81 = 0.5. The inversion then flips the sign.
    EXPECT_NEAR(stickAxisValue(-0.595f, s), 0.5f, 1e-5f);
}

TEST(AxisSettingsFile, RejectsUnknownKeysAndAxes) {
    std::string error;
    EXPECT_FALSE(parseAxisSettings(R"({"axes": [{"name": "H", "positive": ["Right"]}]})", error));
    // The message has to name the key that was not recognised, so the faulty entry can be found in
    // the file.
    EXPECT_NE(error.find("Right"), std::string::npos);
    EXPECT_FALSE(parseAxisSettings(R"({"axes": [{"name": "H", "gamepadAxis": "LeftZ"}]})", error));
    EXPECT_FALSE(parseAxisSettings(R"([1, 2])", error));
}

class AxisInWorld : public test::HeadlessWorld {
protected:
    InputSystem& input() { return *InputSystem::instance(); }
};

TEST_F(AxisInWorld, HeldKeysRampTheAxisAndTheRawValueJumps) {
    input().onKey("D", true);
    runFrames(1, 0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    runFrames(5, 0.1f);
    // Exactly 1: the ramp is cut off at its target, where six steps of 0.3 would give 1.8.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    // Both directions held cancel out, and the value falls back at the gravity.
    input().onKey("LeftArrow", true);
    runFrames(1, 0.1f);
    // D is still down, so the target is 0 and one step takes 1 down to 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_THROW(Input::GetAxis("Sideways"), std::invalid_argument);
}

struct MagnitudeCase {
    const char* what;
    float stickX;       // left stick x
    int keyFrames;      // frames of 0.02 s with LeftArrow held (0: not held)
    float expected;
};

class GamepadAndKeys : public test::HeadlessWorld, public ::testing::WithParamInterface<MagnitudeCase> {};

TEST_P(GamepadAndKeys, TheLargerMagnitudeWins) {
    const MagnitudeCase& c = GetParam();
    auto& input = *InputSystem::instance();
    input.onGamepadAxis(GamepadAxis::LeftX, c.stickX);
    if (c.keyFrames > 0) input.onKey("LeftArrow", true);
    // At least one frame must run even without a key, or the stick event would not have reached
    // the axis yet.
    runFrames(std::max(c.keyFrames, 1));
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-4f) << c.what;
}

// A held key gains 3 x 0.02 = 0.06 per frame: 0.12 after 2 frames loses to the stick's 0.5, 20
// frames reach the limit of -1, and 3 frames give -0.18.
INSTANTIATE_TEST_SUITE_P(Cases, GamepadAndKeys, ::testing::Values(
    MagnitudeCase{"stick alone", 0.595f, 0, 0.5f},
    MagnitudeCase{"a fresh key press is still smaller than the stick", 0.595f, 2, 0.5f},
    MagnitudeCase{"a key held long enough beats the stick, sign included", 0.595f, 20, -1.0f},
    MagnitudeCase{"a stick inside its dead zone leaves the keys", 0.1f, 3, -0.18f}));

TEST_F(AxisInWorld, AGamepadThatGoesAwayStopsFeedingTheAxis) {
    input().onGamepadAxis(GamepadAxis::LeftY, -1);  // pushed up
    runFrames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    // No event brings the stick back to the centre, so the disconnect itself has to clear the last
    // value.
    input().onGamepadDisconnected();
    runFrames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace gorge
