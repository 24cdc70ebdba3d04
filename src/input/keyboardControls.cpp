/*
 * Copies the keyboard into the control record every frame: throttle and steering from axes, mass
 * shifts from key pairs, and switches from single keys. Start must have found the record first.
 */
#include "input/keyboardControls.h"

#include "platform/input.h"
#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(keyboardControls) {
    t.Field("ctrlHub", &keyboardControls::ctrlHub);
    t.Field("outsideControls", &keyboardControls::outsideControls);
}

namespace {
constexpr float kForwardScale = 1.112f;
constexpr float kLeanStep = 0.1f;  // per frame while the key is held

// Steps a lean up with one key and down with the other; releases it when neither is held.
float lean(float value, const char* upKey, const char* downKey) {
    // Holding the up key from 0 gives about 0.3 after three frames; releasing both keys drops
    // straight to 0.
    bool up = Input::GetKey(upKey), down = Input::GetKey(downKey);
    if (up) value = std::min(value + kLeanStep, 1.0f);
    if (down) value = std::max(value - kLeanStep, -1.0f);
    return up || down ? value : 0.0f;
}
}  // namespace

float keyboardControls::ThrottleFromAxis(float axis) {
    // Only forward throttle is reduced: axis 1 gives about 0.9, while for -1 the next line undoes
    // the division.
    float vertical = axis / kForwardScale;
    if (axis < 0) vertical *= kForwardScale;
    return vertical;
}

void keyboardControls::Start() { SceneObjects::FindControlRecord(ctrlHub, outsideControls); }

void keyboardControls::Update() {
    controlHub& hub = *outsideControls;
    bool fullThrottle = Input::GetKey("Alpha2");
    if (!fullThrottle) hub.Vertical = ThrottleFromAxis(Input::GetAxis("Vertical"));
    // Once an on-screen lean button has set isJoystick, the axis must not overwrite its
    // Horizontal.
    if (!hub.isJoystick) hub.Horizontal = Input::GetAxis("Horizontal");
    if (fullThrottle) hub.Vertical = 1.0f;
    hub.VerticalMassShift = lean(hub.VerticalMassShift, "F", "V");
    hub.HorizontalMassShift = lean(hub.HorizontalMassShift, "E", "Q");
    // Tested on the press, as a held key would otherwise flip the mode every frame.
    if (Input::GetKeyDown("Z")) hub.ESPMode = !hub.ESPMode;
    hub.rearBrakeOn = Input::GetKey("X");
    hub.restartBike = Input::GetKey("R");
    hub.fullRestartBike = Input::GetKey("RightShift");
}

}  // namespace gorge
