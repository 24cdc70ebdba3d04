/*
 * Turns axis settings text into AxisSetting entries and holds the arithmetic that turns held keys
 * or a stick position into an axis value. Parsing is all or nothing: the first bad entry ends it
 * with a message naming its index, and no partial list is returned. The two value functions keep
 * no state, so the caller stores a key axis between frames and passes it back in. They rely on the
 * ranges the parser enforces, above all a dead zone below 1.
 */
#include "engine/input/AxisSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/KeyNames.h"
#include "platform/limits.h"

namespace gorge {

namespace {
// Indexed by the numeric value of GamepadAxis, so the order must match that enum; the parser casts
// the index straight back.
const char* const kGamepadAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

AxisSetting keyAxis(std::string name, std::vector<std::string> negative, std::vector<std::string> positive) {
    AxisSetting s;
    s.name = std::move(name);
    s.negative = std::move(negative);
    s.positive = std::move(positive);
    return s;
}

AxisSetting stickAxis(std::string name, GamepadAxis axis, bool invert) {
    AxisSetting s;
    s.name = std::move(name);
    s.fromGamepad = true;
    s.gamepadAxis = axis;
    s.invert = invert;
    s.gravity = 0;
    s.dead = 0.19f;
    s.sensitivity = 1;
    s.snap = false;
    return s;
}

// Returns the target itself once it is within reach, so a value settles exactly and cannot
// overshoot and oscillate.
float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

std::vector<AxisSetting> defaultAxisSettings() {
    return {
        keyAxis("Horizontal", {"LeftArrow", "A"}, {"RightArrow", "D"}),
        keyAxis("Vertical", {"DownArrow", "S"}, {"UpArrow", "W"}),
        stickAxis("Horizontal", GamepadAxis::LeftX, false),
        stickAxis("Vertical", GamepadAxis::LeftY, true),
    };
}

std::optional<std::vector<AxisSetting>> parseAxisSettings(const std::string& jsonText, std::string& error) {
    if (Limits::JsonNestsTooDeep(jsonText)) {
        error = Limits::kJsonTooDeepMessage;
        return std::nullopt;
    }
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // reports together with a wrong shape. An empty "axes" array passes and gives an empty list.
    auto doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("axes") || !doc["axes"].is_array()) {
        error = "expected an object with an array \"axes\"";
        return std::nullopt;
    }
    std::vector<AxisSetting> out;
    int index = 0;
    for (const auto& entry : doc["axes"]) {
        std::string where = "axes[" + std::to_string(index++) + "]";
        try {
            AxisSetting s;
            s.name = entry.at("name").get<std::string>();
            if (entry.contains("gamepadAxis")) {
                std::string axis = entry["gamepadAxis"].get<std::string>();
                bool found = false;
                for (int i = 0; i < 6; ++i)
                    if (axis == kGamepadAxisNames[i]) {
                        // Replaces the whole setting, so it has to run before the optional fields
                        // are read: their fallbacks are then the stick defaults, such as dead
                        // 0.19, and not the key ones.
                        s = stickAxis(s.name, static_cast<GamepadAxis>(i), false);
                        found = true;
                    }
                if (!found) {
                    error = where + ": unknown gamepad axis '" + axis + "'";
                    return std::nullopt;
                }
            } else {
                s.positive = entry.value("positive", std::vector<std::string>{});
                s.negative = entry.value("negative", std::vector<std::string>{});
                for (const auto* list : {&s.positive, &s.negative})
                    for (const auto& key : *list)
                        if (!keys::isKnown(key)) {
                            error = where + ": unknown key '" + key + "'";
                            return std::nullopt;
                        }
            }
            s.gravity = entry.value("gravity", s.gravity);
            s.dead = entry.value("dead", s.dead);
            s.sensitivity = entry.value("sensitivity", s.sensitivity);
            s.snap = entry.value("snap", s.snap);
            s.invert = entry.value("invert", s.invert);
            // Written as a negated conjunction so that NaN fails too. Keeping dead below 1 also
            // keeps the divisor in stickAxisValue above zero.
            if (!(s.gravity >= 0 && s.dead >= 0 && s.dead < 1 && s.sensitivity >= 0)) {
                error = where + ": gravity and sensitivity must be 0 or more, dead within 0..1";
                return std::nullopt;
            }
            out.push_back(std::move(s));
        } catch (const nlohmann::json::exception& e) {
            error = where + ": " + e.what();
            return std::nullopt;
        }
    }
    return out;
}

float stepKeyAxis(float value, float target, const AxisSetting& s, float dt) {
    if (s.snap && value * target < 0) value = 0;
    // With sensitivity 3 and dt 0.1 a pressed key moves the value by 0.3 a frame: 0.3, 0.6, 0.9,
    // then exactly 1. Gravity applies only when the target is 0.
    value = moveTowards(value, target, (target != 0 ? s.sensitivity : s.gravity) * dt);
    if (std::fabs(value) < s.dead) value = 0;
    return value;
}

float stickAxisValue(float raw, const AxisSetting& s) {
    float magnitude = std::fabs(raw);
    // The negated test also sends NaN to 0.
    if (!(magnitude > s.dead)) return 0;
    // Rescaling avoids a jump at the edge of the dead zone: with dead 0.19 and sensitivity 1, a
    // raw 0.595 gives 0.405 / 0.81 = 0.5.
    float v = std::copysign((std::min(magnitude, 1.0f) - s.dead) / (1 - s.dead), raw) * s.sensitivity;
    if (s.invert) v = -v;
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace gorge
