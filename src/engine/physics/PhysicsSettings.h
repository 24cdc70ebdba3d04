#pragma once
// Physics settings: layer names, the layer collision matrix, gravity, the fixed step and whether
// rays hit triggers. Read from assets/config/physics.json; a scene's "settings" may carry a
// "physics" object with the same keys, applied on top while that scene is loaded:
//   {"fixedDeltaTime": 0.02, "gravity": [0, -9.81, 0], "queriesHitTriggers": true,
//    "layers": {"8": "Bike", "9": "Terrain"}, "ignoreCollisions": [["Bike", "Water"], [9, 9]]}

#include <array>
#include <cstdint>
#include <string>

#include "platform/math.h"

namespace gorge {

struct PhysicsSettings {
    std::array<std::string, 32> layerNames;
    std::array<uint32_t, 32> collides;  // bit j of row i: layers i and j make contacts
    Vector3 gravity{0, -9.81f, 0};
    float fixedDeltaTime = 0.02f;
    bool queriesHitTriggers = true;

    PhysicsSettings();
    bool layersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && (collides[a] >> b & 1u);
    }
    void setCollide(int a, int b, bool on);
    // Applies a JSON object of the keys above; false with `error` set when it is malformed
    // (what was read before the problem stays applied).
    bool apply(const std::string& jsonText, std::string& error);
    // Applies the "physics" object of a scene's settings, if it has one.
    bool applySceneSection(const std::string& sceneSettingsJson, std::string& error);

    // The settings in force (config file, then the active scene's section).
    static PhysicsSettings& active();
    // Back to the config file's values (loaded once), e.g. before a scene's own section.
    static void resetToConfig();
};

}  // namespace gorge
