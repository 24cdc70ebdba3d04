#pragma once
// What --watch and the input script's `set` name:
//   "gameScenario/controlHub.Vertical"                 a component field
//   "mobileControls/PopupPanelWrapper.active"          the object's own active flag (activeSelf)
//   "mobileControls/PopupPanelWrapper.activeInHierarchy"
//   "rigid_bike/Transform.position", ".eulerAngles"    world pose; setting the position teleports
//   "Time.timeScale"                                   the engine's time scale
// The object part is an exact name or a path from a scene root, and finds inactive objects too:
// a popup that is switched off is still there to be watched.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gorge {
class GameObject;
}

namespace gorge::sim {

struct FieldPath {
    std::string object;     // before the last '/'; empty for "OBJ.active" and "Time.timeScale"
    std::string component;  // the last segment up to its first '.'
    std::string field;
};

std::optional<FieldPath> parseFieldPath(const std::string& text);
// The value as JSON; nullopt with a message when anything is missing.
std::optional<nlohmann::json> readField(const FieldPath& p, std::string& error);
// Sets the value from text (JSON, a bare word as a string, "X Y Z" for a vector); false with a message.
bool writeField(const FieldPath& p, const std::string& valueText, std::string& error);

// Every watched value by its text, {"error": ...} in place of one that cannot be read.
nlohmann::json readWatches(const std::vector<std::string>& watches);

// An object by exact name or by path from a root, active or not; an active one wins a name clash.
GameObject* findAnyObject(const std::string& nameOrPath);

}  // namespace gorge::sim
