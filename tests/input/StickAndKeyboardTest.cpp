/*
 * Checks the two input components that fill the controlHub: keyboardControls from keys, and
 * mobileControls from drags and presses on two on-screen sticks and a set of named buttons. Each
 * fixture builds the hub first, then the component, and runs one frame so that start-up is over
 * before a test acts. Keys take effect in the frames that follow, while stick and button events
 * are handed to the component directly and are read back at once. The stick tests work in canvas
 * points on a fixed screen, so the expected deflections can be worked out by hand.
 */
#include "engine/input/InputSystem.h"
#include "engine/ui/ScreenState.h"
#include "input/keyboardControls.h"
#include "input/mobileControls.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// Only positive values are divided by 1.112, so a full axis gives 1 / 1.112 = 0.8993; braking at
// -0.3 or -1 passes through unchanged.
TEST(KeyboardThrottle, ScalesForwardDownAndKeepsBrakingWhole) {
    const std::pair<float, float> cases[] = {{1, 1 / 1.112f}, {0.5f, 0.5f / 1.112f}, {0, 0}, {-0.3f, -0.3f}, {-1, -1}};
    for (auto [axis, vertical] : cases) EXPECT_NEAR(keyboardControls::ThrottleFromAxis(axis), vertical, 1e-6f) << axis;
    EXPECT_NEAR(keyboardControls::ThrottleFromAxis(1), 0.8993f, 1e-4f);
}

// A bare world with a hub and the keyboard component; no bike reads the hub, so tests see just
// what the keys wrote.
class KeyboardControlsTest : public test::HeadlessWorld {
protected:
    KeyboardControlsTest() {
        hub = &GameObject::Create("gameScenario").AddComponent<controlHub>();
        GameObject::Create("input").AddComponent<keyboardControls>();
        runFrames(1);
    }
    void key(const char* name, bool down) { InputSystem::instance()->key(name, down); }
    controlHub* hub;
};

// The axis can reach only 0.8993, so an exact 1 shows that this key bypasses the scaling.
TEST_F(KeyboardControlsTest, TwoGivesExactlyFullThrottle) {
    key("Alpha2", true);
    runFrames(1);
    EXPECT_EQ(hub->Vertical, 1.0f);
}

// Three frames of 0.1 give 0.3, up for F and down for Q. After 23 frames the value is clamped to
// exactly 1, and on release it drops to 0 in one frame instead of stepping back.
TEST_F(KeyboardControlsTest, LeanKeysStepATenthPerFrameAndLetGoWhenReleased) {
    key("F", true);
    key("Q", true);
    runFrames(3);
    EXPECT_NEAR(hub->VerticalMassShift, 0.3f, 1e-5f);
    EXPECT_NEAR(hub->HorizontalMassShift, -0.3f, 1e-5f);
    runFrames(20);
    EXPECT_EQ(hub->VerticalMassShift, 1.0f);
    key("F", false);
    runFrames(1);
    EXPECT_EQ(hub->VerticalMassShift, 0.0f);
}

// ESPMode keeps its value when Z is released and needs a second press to go off, while the rear
// brake is on only as long as X is held. RightShift asks for the full restart and must not set the
// plain one too.
TEST_F(KeyboardControlsTest, ZTogglesOncePerPressAndTheHeldKeysFollowTheKeys) {
    key("Z", true);
    key("X", true);
    key("RightShift", true);
    runFrames(3);
    EXPECT_TRUE(hub->ESPMode);
    EXPECT_TRUE(hub->rearBrakeOn);
    EXPECT_TRUE(hub->fullRestartBike);
    EXPECT_FALSE(hub->restartBike);
    key("Z", false);
    key("X", false);
    runFrames(1);
    key("Z", true);
    runFrames(1);
    EXPECT_FALSE(hub->ESPMode);
    EXPECT_FALSE(hub->rearBrakeOn);
}

// RightArrow stays held throughout. Once isJoystick is set, the steering axis must no longer write
// Horizontal, or the -1 would be pulled back towards the right.
TEST_F(KeyboardControlsTest, ALeanButtonStopsTheSteeringAxisForGood) {
    key("RightArrow", true);
    runFrames(10);
    EXPECT_GT(hub->Horizontal, 0.0f);
    hub->isJoystick = true;
    hub->Horizontal = -1;
    runFrames(10);
    EXPECT_EQ(hub->Horizontal, -1.0f);
}

// A 1280 x 720 screen with the canvas at its reference size, so canvas units are pixels. Both stick
// backgrounds are 200 x 200 with the pivot at their lower right corner.
class Sticks : public test::HeadlessWorld {
protected:
    Sticks() {
        ui::setScreenSize(1280, 720);
        hub = &GameObject::Create("gameScenario").AddComponent<controlHub>();
        GameObject& canvas = GameObject::Create("mobileControls");
        canvas.AddComponent<Canvas>();
        // The points are lower right corners: the right stick covers x 980 to 1180 and y 100 to
        // 300 with its centre at (1080, 200), and the left one covers x 100 to 300 and y 0 to 200.
        right = &stick(canvas, "joyRight", {1180, 100});
        left = &stick(canvas, "joyLeft", {300, 0});
        sticks = &canvas.AddComponent<mobileControls>();
        sticks->bgImgJoyRight = Ref<Image>(right);
        sticks->bgImgJoyLeft = Ref<Image>(left);
        runFrames(1);
    }
    // The screen size is shared by the whole process, so it is reset to keep it from reaching
    // later tests.
    ~Sticks() override { ui::setScreenSize(0, 0); }

    // Anchors at the canvas origin make anchoredPosition a plain canvas point. The knob is a child
    // with its own Image; the tests never assign it, since mobileControls fills in joystickImg and
    // joystickImgLeft itself.
    Image& stick(GameObject& canvas, const std::string& name, Vector2 lowerRight) {
        GameObject& bg = GameObject::Create(name);
        bg.transform().setParent(&canvas.transform());
        auto& rt = bg.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {1, 0};
        rt.anchoredPosition = lowerRight;
        rt.sizeDelta = {200, 200};
        GameObject& knob = GameObject::Create(name + "Knob");
        knob.transform().setParent(&bg.transform());
        knob.AddComponent<RectTransform>();
        knob.AddComponent<Image>();
        return bg.AddComponent<Image>();
    }
    // An event at a canvas point (y up from the bottom).
    PointerEventData at(float x, float yFromBottom) {
        PointerEventData e;
        // Pointer positions count y down from the top, so a canvas point 200 up becomes 520.
        e.position = {x, 720 - yFromBottom};
        return e;
    }
    void drag(float x, float y) { auto e = at(x, y); sticks->OnDrag(e); }

    controlHub* hub;
    Image* right;
    Image* left;
    mobileControls* sticks;
};

// A drag point on the canvas and the deflection it must give.
struct RightStickCase {
    const char* name;
    float x, y;  // canvas point
    float horizontal, vertical;
};

class RightStick : public Sticks, public ::testing::WithParamInterface<RightStickCase> {};

// Full deflection moves the knob 100 pixels, half the background's width, so the knob position is
// the expected deflection times 100.
TEST_P(RightStick, MapsTheBackgroundToADeflectionOfAtMostOne) {
    const RightStickCase& c = GetParam();
    drag(c.x, c.y);
    EXPECT_NEAR(hub->Horizontal, c.horizontal, 1e-4f);
    EXPECT_NEAR(hub->Vertical, c.vertical, 1e-4f);
    EXPECT_LE(sticks->inputVector.magnitude(), 1.0001f);
    Vector2 knob = sticks->joystickImg->rectTransform()->anchoredPosition;
    EXPECT_NEAR(knob.x, c.horizontal * 100, 1e-2f);
    EXPECT_NEAR(knob.y, c.vertical * 100, 1e-2f);
}

// Deflection is the offset from the centre divided by 100: 1130 - 1080 = 50 gives 0.5. Longer
// vectors are cut to length 1, so the corner (1, 1) becomes (0.7071, 0.7071) and 200 pixels to the
// right gives 1, not 2.
INSTANTIATE_TEST_SUITE_P(Points, RightStick,
                         ::testing::Values(RightStickCase{"Centre", 1080, 200, 0, 0},
                                           RightStickCase{"HalfRight", 1130, 200, 0.5f, 0},
                                           RightStickCase{"HalfDown", 1080, 150, 0, -0.5f},
                                           RightStickCase{"UpperRightCornerIsClamped", 1180, 300, 0.7071f, 0.7071f},
                                           RightStickCase{"FarOutsideIsClamped", 1280, 200, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The centre is (200, 100), so the first drag gives 50 / 100 and 69 / 100. The second is at x 200,
// which would give 0 if it were heard; the unchanged 0.5 shows that it was not.
TEST_F(Sticks, TheLeftStickOnlyListensInTheLowerLeftBelowOneHundredSeventyPixels) {
    drag(250, 169);  // local (-50, 169) of the left background: x 0.5, z 0.69
    EXPECT_NEAR(hub->HorizontalMassShift, 0.5f, 1e-4f);
    EXPECT_NEAR(hub->VerticalMassShift, 0.69f, 1e-4f);
    EXPECT_EQ(hub->Vertical, 0.0f) << "the right stick ignores the left half";
    drag(200, 171);
    EXPECT_NEAR(hub->HorizontalMassShift, 0.5f, 1e-4f) << "above the line nothing moves";
    drag(700, 100);
    EXPECT_NEAR(hub->HorizontalMassShift, 0.5f, 1e-4f) << "right half";
}

// Both sticks are deflected and five flags set, so the single release has something to clear
// everywhere. The event has no object under it and lies far from both sticks, which shows that
// neither its place nor its target matters.
TEST_F(Sticks, AnyPointerUpReleasesEverythingButTheStabilityMode) {
    drag(1180, 200);
    drag(250, 100);
    for (const char* button : {"Button_X", "Button_R", "Button_Rf", "Button_E", "Button_rev"}) {
        PointerEventData e;
        e.pointerEnter = Ref<GameObject>(GameObject::Create(button));
        sticks->OnPointerDown(e);
    }
    EXPECT_TRUE(hub->rearBrakeOn && hub->restartBike && hub->fullRestartBike && hub->ESPMode && hub->reverse);

    auto elsewhere = at(10, 700);  // a second finger lifting far away
    sticks->OnPointerUp(elsewhere);
    EXPECT_FALSE(hub->rearBrakeOn || hub->restartBike || hub->fullRestartBike || hub->reverse);
    EXPECT_TRUE(hub->ESPMode);
    EXPECT_EQ(hub->Vertical, 0.0f);
    EXPECT_EQ(hub->Horizontal, 0.0f);
    EXPECT_EQ(hub->VerticalMassShift, 0.0f);
    EXPECT_EQ(hub->HorizontalMassShift, 0.0f);
    EXPECT_EQ(sticks->joystickImg->rectTransform()->anchoredPosition.x, 0.0f);
    EXPECT_EQ(sticks->joystickImgLeft->rectTransform()->anchoredPosition.x, 0.0f);
}

// The same point as the HalfRight case, but sent as a press over an object named "Stick" and with
// no drag after it.
TEST_F(Sticks, PressingTheStickAreaMovesTheKnobAtOnce) {
    GameObject& area = GameObject::Create("Stick");
    auto e = at(1130, 200);
    e.pointerEnter = Ref<GameObject>(area);
    sticks->OnPointerDown(e);
    EXPECT_NEAR(hub->Horizontal, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace gorge
