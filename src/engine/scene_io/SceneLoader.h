#pragma once
// Builds object trees from scene and prefab files.
//
// A scene file: {"settings": {...}, "objects": [object, ...]}. An object:
//   {"name": "gameScenario", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//    "components": [{"type": "controlHub", "enabled": true, "<field>": value, ...}],
//    "children": [object, ...]}
// or a prefab instance, whose own keys override the prefab root's:
//   {"prefab": "bike", "name": "rigid_bike", "position": [...],
//    "overrides": {"BikeController.EngineTorque": 6, "coll_front_wheel/WheelCollider.radius": 0.33},
//    "components": [...], "children": [...]}          (added to the instance)
// A prefab file (assets/prefabs/<name>.json) is one object.
//
// References are object paths. In a scene they start at a scene root ("rigid_bike/CoM"); inside a
// prefab and in overrides they start at the prefab's root ("." is the root itself, "CoM" a child),
// and a leading "/" makes them start at a scene root again. null or "" is an empty reference.
// The first problem found stops the build with one error naming file, object and field.

#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace gorge {

// A scene's name below assets/scenes/ ("tests/bike_testground"). A bare name with no folder also
// finds the one scene of that name in a subfolder; none or several give nullopt.
std::optional<std::string> resolveSceneName(const std::string& name);
struct SceneFile {
    std::string name;  // as resolved
    std::string text;
};
std::optional<SceneFile> readSceneFile(const std::string& name);
// Builds the objects of a scene (not awoken yet) in scene `sceneId`.
bool buildScene(const std::string& label, const std::string& jsonText, int sceneId, std::vector<GameObject*>& roots,
                std::string& settingsJson, std::string& error);
// Builds a prefab instance (not awoken yet) under `parent` in the active scene.
GameObject* buildPrefab(const std::string& name, Transform* parent, std::string& error);

}  // namespace gorge
