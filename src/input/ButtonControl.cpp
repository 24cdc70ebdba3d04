/*
 * Feeds on-screen buttons and, on the desktop host, held keys into the shared control record,
 * which Start must have found first. Steering and throttle are written directly, but "back" only
 * raises a flag: FixedUpdate then chooses between braking and reversing from the bike's current
 * motion. Update also toggles the pause popup when the back key comes up.
 */
#include "input/ButtonControl.h"

#include "platform/input.h"
#include "platform/system.h"
#include "stage/ResultPopup.h"
#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(ButtonControl) {
    t.Field("ctrlHub", &ButtonControl::ctrlHub);
    t.Field("outsideControls", &ButtonControl::outsideControls);
    t.Field("isBackKeyDownstate", &ButtonControl::isBackKeyDownstate);
    t.Field("panelWrapper", &ButtonControl::panelWrapper);
    t.Method("backkey_popup_on", &ButtonControl::backkey_popup_on);
    t.Method("backkey_popup_off", &ButtonControl::backkey_popup_off);
}

namespace {
constexpr float kThrottle = 0.8f;
constexpr float kLeanThrottleCap = 0.6f;  // leaning at full throttle would flip the bike
constexpr float kLean = 0.8f;
constexpr float kReverseCreep = -0.2f;

bool held(const char* a, const char* b) { return Input::GetKey(a) || Input::GetKey(b); }
bool released(const char* a, const char* b) { return Input::GetKeyUp(a) || Input::GetKeyUp(b); }
}  // namespace

void ButtonControl::Start() {
    SceneObjects::FindControlRecord(ctrlHub, outsideControls);
    panelWrapper = ResultPopup::FindAndHide();
}

// Only lowers the throttle: 0.8 becomes 0.6, while 0.4 or a reverse value stays.
void ButtonControl::capThrottleForLean() {
    if (outsideControls->Vertical > kLeanThrottleCap) outsideControls->Vertical = kLeanThrottleCap;
}

void ButtonControl::OnPointerDown(PointerEventData& eventData) {
    // With no object under the pointer there is no name to tell the buttons apart by.
    if (!eventData.pointerEnter) return;
    const std::string& name = eventData.pointerEnter->name();
    if (name == "left") {
        capThrottleForLean();
        outsideControls->Horizontal = -kLean;
    }
    if (name == "right") {
        capThrottleForLean();
        outsideControls->Horizontal = kLean;
    }
    if (name == "back") isBackKeyDownstate = true;
    if (name == "accel") outsideControls->Vertical = kThrottle;
}

// The object under the pointer at release decides, not the one pressed: a finger that slid off
// its button leaves that button's value in the record.
void ButtonControl::OnPointerUp(PointerEventData& eventData) {
    if (!eventData.pointerEnter) return;
    const std::string& name = eventData.pointerEnter->name();
    if (name == "accel") outsideControls->Vertical = 0;
    if (name == "back") {
        outsideControls->Vertical = 0;
        outsideControls->rearBrakeOn = false;
        // Without clearing the flag, the next FixedUpdate would set the brake or the reverse
        // throttle again.
        isBackKeyDownstate = false;
    }
    if (name == "left") outsideControls->Horizontal = 0;
    if (name == "right") outsideControls->Horizontal = 0;
}

void ButtonControl::FixedUpdate() {
    if (!isBackKeyDownstate) return;
    controlHub& hub = *outsideControls;
    // The sign follows the commanded throttle, so that the product below is positive while the
    // bike moves the way it is being driven.
    float direction = hub.Vertical < 0 ? -1.0f : 1.0f;
    if (hub.refBikeSpeed * direction > 0 || hub.refBikeMotorSpeed > 0) {
        hub.rearBrakeOn = true;  // still rolling or still driven: brake
        return;
    }
    hub.rearBrakeOn = false;
    // Reached once neither test holds: with Vertical 0, a speed of 3 keeps the brake on, and at
    // speed 0 with the motor not turning forwards the brake comes off and the slow reverse begins.
    hub.Vertical = kReverseCreep;
    hub.reverse = true;
}

void ButtonControl::Update() {
    RuntimePlatform platform = System::platform();
    // On other platforms neither the back key nor the keyboard is read here.
    if (platform != RuntimePlatform::DesktopHost && platform != RuntimePlatform::Android) return;
    // Acting on the release gives one toggle per press. The static flag, not the panel's own
    // state, decides the direction.
    if (Input::GetBackKeyUp()) {
        if (is_esc_popup_open) backkey_popup_off();
        else backkey_popup_on();
    }
    if (platform == RuntimePlatform::DesktopHost) keyboardMirror();
}

// Held keys drive like the buttons. An axis with none of its keys held is zeroed only in the frame
// its key comes up, so that on-screen buttons pressed with the mouse keep their values.
void ButtonControl::keyboardMirror() {
    controlHub& hub = *outsideControls;
    // Left wins when both directions are held. As held keys are tested before releases, letting go
    // of one direction while the other is down switches the lean instead of centring it.
    if (held("LeftArrow", "A")) {
        capThrottleForLean();
        hub.Horizontal = -kLean;
    } else if (held("RightArrow", "D")) {
        capThrottleForLean();
        hub.Horizontal = kLean;
    } else if (released("LeftArrow", "A") || released("RightArrow", "D")) {
        hub.Horizontal = 0;
    }
    if (held("UpArrow", "W")) {
        hub.Vertical = kThrottle;
        // Accelerating cancels a pending brake-or-reverse, otherwise FixedUpdate would go on
        // overriding the throttle.
        isBackKeyDownstate = false;
        hub.rearBrakeOn = false;
    } else if (held("DownArrow", "S")) {
        // Only the flag is set; FixedUpdate does the braking and reversing, just as for the
        // on-screen button.
        isBackKeyDownstate = true;
    } else if (released("UpArrow", "W") || released("DownArrow", "S")) {
        hub.Vertical = 0;
    }
}

void ButtonControl::backkey_popup_on() {
    is_esc_popup_open = true;
    panelWrapper->setActive(true);
    // Time scale 0 halts game time until backkey_popup_off restores it to 1, so the two calls must
    // stay paired.
    Time::setTimeScale(0);
    ResultPopup::SetPauseForm();
}

void ButtonControl::backkey_popup_off() {
    is_esc_popup_open = false;
    panelWrapper->setActive(false);
    Time::setTimeScale(1);
}

}  // namespace gorge
