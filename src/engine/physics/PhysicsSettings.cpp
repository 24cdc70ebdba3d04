/*
 * Parses physics settings from JSON and keeps two static copies: the config file's values, read
 * once, and the settings in force. resetToConfig copies the first over the second, and a scene's
 * own section is then applied on top, so the reset must come first or the previous scene's values
 * stay. Layer name lookups read the settings in force, so a name can map to another layer once a
 * scene has loaded.
 */
#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/layers.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/limits.h"

namespace gorge {

namespace {

using Json = nlohmann::json;

// Takes a layer as a number or a name and returns -1 for whatever fits neither. If two layers
// share a name, the lower index wins.
int layerOf(const Json& v, const PhysicsSettings& s) {
    if (v.is_number_integer()) {
        int i = v.get<int>();
        return i >= 0 && i < 32 ? i : -1;
    }
    if (v.is_string())
        for (int i = 0; i < 32; ++i)
            if (s.layerNames[i] == v.get<std::string>()) return i;
    return -1;
}

PhysicsSettings& configCopy() {
    // The lambda runs on the first call only. Without the file the constructor's defaults stand;
    // after an error, the keys applied before it are kept.
    static PhysicsSettings config = [] {
        PhysicsSettings s;
        if (auto text = Resources::ReadText("config/physics.json")) {
            std::string error;
            if (!s.apply(*text, error)) Log::Error("Physics", "config/physics.json: " + error);
        }
        return s;
    }();
    return config;
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
    // Starts with all layers colliding, so that the settings only have to list the pairs to
    // ignore.
    collides.fill(~0u);
    layerNames[Layers::Default] = "Default";
    layerNames[Layers::TransparentFX] = "TransparentFX";
    layerNames[Layers::IgnoreRaycast] = "Ignore Raycast";
    layerNames[Layers::Water] = "Water";
    layerNames[Layers::UI] = "UI";
}

// Writes both rows to keep the matrix symmetric: switching off 4 and 8 clears bit 8 of row 4 and
// bit 4 of row 8. Indices outside 0..31 are ignored.
void PhysicsSettings::setCollide(int a, int b, bool on) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (on) {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    } else {
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
}

// Keys that are absent leave their fields alone, which is what lets a scene section override just
// a few values. "layers" is read before "ignoreCollisions" so that pairs can use names given in
// the same object.
bool PhysicsSettings::apply(const std::string& jsonText, std::string& error) {
    if (Limits::JsonNestsTooDeep(jsonText)) {
        error = Limits::kJsonTooDeepMessage;
        return false;
    }
    // With exceptions off, bad text yields a discarded value, which the is_object test below turns
    // into an error.
    Json j = Json::parse(jsonText, nullptr, false);
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    if (j.contains("layers")) {
        const Json& layers = j["layers"];
        if (!layers.is_object()) {
            error = "\"layers\" must map layer numbers to names";
            return false;
        }
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            int index = -1;
            // stoi throws on text without a number and on overflow; index then stays -1 and is
            // refused below.
            try {
                index = std::stoi(it.key());
            } catch (...) {
            }
            if (index < 0 || index >= 32 || !it.value().is_string()) {
                error = "layer '" + it.key() + "' must be a number 0..31 with a name";
                return false;
            }
            layerNames[index] = it.value().get<std::string>();
        }
    }
    if (j.contains("fixedDeltaTime")) {
        const Json& v = j["fixedDeltaTime"];
        // The value is tested as a float, so a number too small for one, such as 1e-60, becomes 0
        // and is refused.
        if (!v.is_number() || !(v.get<float>() > 0)) {
            error = "\"fixedDeltaTime\" must be a positive number of seconds";
            return false;
        }
        fixedDeltaTime = v.get<float>();
    }
    if (j.contains("gravity")) {
        const Json& g = j["gravity"];
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number()) {
            error = "\"gravity\" must be [x, y, z]";
            return false;
        }
        gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
    }
    if (j.contains("queriesHitTriggers")) {
        if (!j["queriesHitTriggers"].is_boolean()) {
            error = "\"queriesHitTriggers\" must be true or false";
            return false;
        }
        queriesHitTriggers = j["queriesHitTriggers"].get<bool>();
    }
    if (j.contains("ignoreCollisions")) {
        const Json& list = j["ignoreCollisions"];
        if (!list.is_array()) {
            error = "\"ignoreCollisions\" must be a list of layer pairs";
            return false;
        }
        for (const Json& pair : list) {
            int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0], *this) : -1;
            int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1], *this) : -1;
            if (a < 0 || b < 0) {
                error = "\"ignoreCollisions\" entry " + pair.dump() + " does not name two layers";
                return false;
            }
            // Pairs are only ever switched off here, so a scene section adds to the config file's
            // ignored pairs and cannot bring one back.
            setCollide(a, b, false);
        }
    }
    return true;
}

bool PhysicsSettings::applySceneSection(const std::string& sceneSettingsJson, std::string& error) {
    if (Limits::JsonNestsTooDeep(sceneSettingsJson)) {
        error = Limits::kJsonTooDeepMessage;
        return false;
    }
    Json j = Json::parse(sceneSettingsJson, nullptr, false);
    // A scene without a "physics" object is normal and counts as success.
    if (!j.is_object() || !j.contains("physics")) return true;
    return apply(j["physics"].dump(), error);
}

PhysicsSettings& PhysicsSettings::active() {
    static PhysicsSettings current = configCopy();
    return current;
}

void PhysicsSettings::resetToConfig() { active() = configCopy(); }

namespace Layers {

int NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    const auto& names = PhysicsSettings::active().layerNames;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return PhysicsSettings::active().layerNames[layer];
}

LayerMask GetMask(std::initializer_list<std::string> names) {
    LayerMask mask;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        // Unknown names add no bit; layer 8 adds 256.
        if (layer >= 0) mask.value |= 1 << layer;
    }
    return mask;
}

}  // namespace Layers

}  // namespace gorge
