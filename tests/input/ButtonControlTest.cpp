/*
 * Checks how on-screen buttons and keyboard keys write throttle, lean and brake into the hub.
 * Pointer events are built by hand and passed straight to the Buttons handlers, so their effect is
 * read before any frame runs; keys go through the input system and need a frame to act. The back
 * button only sets a held state, which the physics step later turns into braking or reversing.
 * Tables of cases cover single presses, that decision and the keyboard mirror, while the single
 * tests cover sequences where one control's leftover state meets another.
 */
#include "input/BtnHandler.h"
#include "input/Buttons.h"
#include "support/PopupStage.h"

namespace gorge {
namespace {

class ButtonControlTest : public test::PopupStage {
protected:
    // A pointer event over the named object (empty: over nothing).
    PointerEventData over(const std::string& name) {
        PointerEventData e;
        // A bare name is looked up below mobileControls, so "left" becomes "mobileControls/left";
        // a name with a slash is used as the whole path.
        if (!name.empty()) e.pointerEnter = GameObject::Find(name.find('/') == std::string::npos ? "mobileControls/" + name : name);
        return e;
    }
    void down(const std::string& name) { auto e = over(name); buttons().OnPointerDown(e); }
    void up(const std::string& name) { auto e = over(name); buttons().OnPointerUp(e); }
    // The frame after the key change lets the keyboard mirror see the press, so two calls in a row
    // are seen as two separate changes.
    void hold(const std::string& k) { key(k, true); runFrames(1); }
    void release(const std::string& k) { key(k, false); runFrames(1); }
};

// One press: the throttle set beforehand, the object under the pointer, and the two axes expected
// right after it.
struct PressCase {
    const char* name;
    float verticalBefore;
    const char* button;
    float vertical, horizontal;
};

class ButtonPress : public ButtonControlTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, WritesTheRecord) {
    const PressCase& c = GetParam();
    hub().Vertical = c.verticalBefore;
    down(c.button);
    EXPECT_FLOAT_EQ(hub().Vertical, c.vertical);
    EXPECT_FLOAT_EQ(hub().Horizontal, c.horizontal);
}

// A lean press writes -0.8 or 0.8 and lowers a throttle above 0.6 to 0.6: 0.8 becomes 0.6, while
// 0.6, 0.59 and -0.2 stay. The back press leaves 0.8 alone, because its effect comes in
// FixedUpdate.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonPress,
    ::testing::Values(PressCase{"LeanCapsFullThrottle", 0.8f, "left", 0.6f, -0.8f},
                      PressCase{"LeanLeavesTheCapValue", 0.6f, "right", 0.6f, 0.8f},
                      PressCase{"LeanLeavesLowThrottle", 0.59f, "left", 0.59f, -0.8f},
                      PressCase{"LeanLeavesBraking", -0.2f, "right", -0.2f, 0.8f},
                      PressCase{"Accelerate", 0.0f, "accel", 0.8f, 0.0f},
                      PressCase{"BackWaitsForThePhysicsStep", 0.8f, "back", 0.8f, 0.0f},
                      PressCase{"OtherObject", 0.3f, "PopupPanelWrapper", 0.3f, 0.0f},
                      PressCase{"NothingUnderThePointer", 0.3f, "", 0.3f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonControlTest, TheCapStaysAfterTheLeanIsReleasedAndAccelOverALeanIsNotCapped) {
    down("accel");
    down("left");
    up("left");
    EXPECT_FLOAT_EQ(hub().Vertical, 0.6f);
    EXPECT_FLOAT_EQ(hub().Horizontal, 0.0f);
    down("right");
    down("accel");
    EXPECT_FLOAT_EQ(hub().Vertical, 0.8f);
}

// The handler looks at what is under the pointer at release, not at what was pressed. Lifting over
// nothing therefore keeps 0.8, and lifting over back zeroes the throttle and clears the brake
// state.
TEST_F(ButtonControlTest, AReleaseActsOnTheObjectUnderThePointer) {
    down("accel");
    up("");  // slid off and lifted over the background
    EXPECT_FLOAT_EQ(hub().Vertical, 0.8f);
    down("back");
    up("back");  // while accel is still held: coast
    EXPECT_FLOAT_EQ(hub().Vertical, 0.0f);
    EXPECT_FALSE(buttons().isBackKeyDownstate);
}

// The bike's speed, motor speed and throttle as the physics step finds them, and the brake,
// throttle and reverse flag it must leave.
struct BrakeCase {
    const char* name;
    float speed, motor, verticalBefore;
    bool rearBrake;
    float vertical;
    bool reverse;
};

class BrakeOrReverse : public ButtonControlTest, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(BrakeOrReverse, IsDecidedInThePhysicsStep) {
    const BrakeCase& c = GetParam();
    // The press comes first because FixedUpdate acts on the held state it sets. Calling
    // FixedUpdate directly, without a frame, keeps the simulation from replacing the speeds
    // written here.
    down("back");
    hub().refBikeSpeed = c.speed;
    hub().refBikeMotorSpeed = c.motor;
    hub().Vertical = c.verticalBefore;
    buttons().FixedUpdate();
    EXPECT_EQ(hub().rearBrakeOn, c.rearBrake);
    EXPECT_FLOAT_EQ(hub().Vertical, c.vertical);
    EXPECT_EQ(hub().reverse, c.reverse);
}

// A running motor brakes in each case. With the motor at 0, the bike reverses at -0.2 if it stands
// still or the throttle is already negative; the last two rows differ only in motor speed, 0
// against 1. Braking leaves the throttle as it was, even at -0.2.
INSTANTIATE_TEST_SUITE_P(
    Back, BrakeOrReverse,
    ::testing::Values(BrakeCase{"RollingBrakes", 0.1f, 0, 0, true, 0, false},
                      BrakeCase{"DrivenBrakes", 0, 5, 0, true, 0, false},
                      BrakeCase{"StandstillReverses", 0, 0, 0, false, -0.2f, true},
                      BrakeCase{"AlreadyReversingStaysInReverse", 3, 0, -0.2f, false, -0.2f, true},
                      BrakeCase{"ReversingButDrivenBrakes", 3, 1, -0.2f, true, -0.2f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Lifting accel zeroes the throttle at once, but back is still held, so the next physics step
// finds a standing bike and writes -0.2.
TEST_F(ButtonControlTest, ReleasingAccelWhileBackIsHeldCreepsBackAgainAtAStandstill) {
    down("back");
    down("accel");
    up("accel");
    EXPECT_FLOAT_EQ(hub().Vertical, 0.0f);
    runFrames(1);
    EXPECT_FLOAT_EQ(hub().Vertical, -0.2f);
}

// Keys held together, and the axes and brake state expected after two frames.
struct MirrorCase {
    const char* name;
    std::vector<const char*> keys;
    float vertical, horizontal;
    bool brakeState;
};

class KeyboardMirror : public ButtonControlTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(KeyboardMirror, HeldKeysDriveLikeTheButtons) {
    const MirrorCase& c = GetParam();
    hub().Vertical = 0.8f;  // a throttle from before, for the lean cap
    for (const char* k : c.keys) key(k, true);
    runFrames(2);  // the brake state set in one frame is acted on in the next physics step
    EXPECT_FLOAT_EQ(hub().Horizontal, c.horizontal);
    EXPECT_FLOAT_EQ(hub().Vertical, c.vertical);
    EXPECT_EQ(buttons().isBackKeyDownstate, c.brakeState);
}

// W with A ends at 0.8: the lean caps the earlier throttle to 0.6, then the throttle key writes
// over it. With A and RightArrow both held, left decides the lean. S turns the earlier 0.8 into a
// slow reverse of -0.2, as the bike stands still.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardMirror,
    ::testing::Values(MirrorCase{"LeftArrow", {"LeftArrow"}, 0.6f, -0.8f, false},
                      MirrorCase{"D", {"D"}, 0.6f, 0.8f, false},
                      MirrorCase{"LeftWinsOverRight", {"A", "RightArrow"}, 0.6f, -0.8f, false},
                      MirrorCase{"ThrottleIsWrittenAfterTheCap", {"W", "A"}, 0.8f, -0.8f, false},
                      MirrorCase{"DownHoldsTheBrakeState", {"S"}, -0.2f, 0.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Releasing S leaves the brake state set, so it takes a press of the up key to clear it; the rear
// brake must then be off as well.
TEST_F(ButtonControlTest, KeysZeroTheirAxisOnReleaseAndOnlyUpClearsTheBrakeState) {
    hold("S");
    release("S");
    EXPECT_TRUE(buttons().isBackKeyDownstate);
    hold("UpArrow");
    EXPECT_FALSE(buttons().isBackKeyDownstate);
    EXPECT_FALSE(hub().rearBrakeOn);
    release("UpArrow");
    EXPECT_FLOAT_EQ(hub().Vertical, 0.0f);
    hold("A");
    release("A");
    EXPECT_FLOAT_EQ(hub().Horizontal, 0.0f);
}

// No key is held here, so the mirror must not write zeros in these five frames; it zeroes an axis
// only when a key is let go.
TEST_F(ButtonControlTest, AnOnScreenButtonHeldWithTheMouseSurvivesTheMirror) {
    down("accel");
    down("left");
    runFrames(5);
    EXPECT_FLOAT_EQ(hub().Vertical, 0.6f);
    EXPECT_FLOAT_EQ(hub().Horizontal, -0.8f);
}

// Buttons on an object named "lbtn" or "rbtn" write the full -1 or 1 instead of 0.8 and set
// isJoystick. The match is case-sensitive, so "Lbtn" does nothing. It is pressed first, while
// isJoystick is still false, so that a wrong match would show.
TEST_F(ButtonControlTest, SingleLeanButtonsUseTheirOwnNameAtFullDeflection) {
    auto make = [](const char* name) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<Buttons>();
        return go;
    };
    GameObject& l = make("lbtn");
    GameObject& r = make("rbtn");
    GameObject& other = make("Lbtn");
    GameObject& handler = GameObject::Create("anything");
    handler.AddComponent<BtnHandler>();
    runFrames(1);
    PointerEventData e;

    other.GetComponent<Buttons>()->OnPointerDown(e);
    EXPECT_FALSE(hub().isJoystick);
    r.GetComponent<Buttons>()->OnPointerDown(e);
    EXPECT_TRUE(hub().isJoystick);
    EXPECT_FLOAT_EQ(hub().Horizontal, 1.0f);
    l.GetComponent<Buttons>()->OnPointerUp(e);
    EXPECT_FLOAT_EQ(hub().Horizontal, 1.0f) << "release leaves the record";
    l.GetComponent<Buttons>()->OnPointerDown(e);
    EXPECT_FLOAT_EQ(hub().Horizontal, -1.0f);

    // Cleared so that the -1 left by "lbtn" cannot pass for the handler's own write. BtnHandler
    // leans left whatever its object is called.
    hub().Horizontal = 0;
    handler.GetComponent<BtnHandler>()->OnPointerDown(e);
    EXPECT_FLOAT_EQ(hub().Horizontal, -1.0f);
}

}  // namespace
}  // namespace gorge
