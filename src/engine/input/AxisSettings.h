#pragma once
// Named input axes and how one frame moves them.
//
// A name may have several entries (the keys and a stick); GetAxis answers with the entry of the
// largest magnitude. Key entries are smoothed per frame:
//   target = positive held - negative held
//   with snap, a value on the other side of zero from the target jumps to 0 first
//   value moves towards the target at `sensitivity` per second (towards 0 at `gravity`)
//   a value smaller than `dead` reads as 0
// Stick entries read the stick: values inside `dead` are 0, the rest is rescaled to reach 1 at
// full deflection, then multiplied by `sensitivity` and clamped to -1..1.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace gorge {

struct AxisSetting {
    std::string name;
    std::vector<std::string> positive;  // key names
    std::vector<std::string> negative;
    bool fromGamepad = false;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    bool invert = false;
    float gravity = 3;      // units per second back to 0
    float dead = 0.001f;
    float sensitivity = 3;  // units per second towards the target (sticks: a scale)
    bool snap = true;
};

// Arrows and WASD for "Horizontal" and "Vertical", and the left stick (y inverted: up is +1).
std::vector<AxisSetting> defaultAxisSettings();
// The format of assets/config/input.json; nullopt with a reason in `error` when it is not valid.
std::optional<std::vector<AxisSetting>> parseAxisSettings(const std::string& jsonText, std::string& error);

float stepKeyAxis(float value, float target, const AxisSetting& s, float dt);
float stickAxisValue(float raw, const AxisSetting& s);

}  // namespace gorge
