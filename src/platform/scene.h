#pragma once
// Scenes by name: assets/scenes/<name>.json (a name may have folders, "tests/bike_testground").
// LoadScene takes effect at the end of the current frame; the rest of the frame runs as usual.
// An unknown scene name or a bad scene file is logged and the current scene stays.

#include <string>
#include <vector>

namespace gorge::SceneManager {

void LoadScene(const std::string& name);
// Name of the scene that is running ("" before the first load).
std::string activeSceneName();
bool SceneExists(const std::string& name);

}  // namespace gorge::SceneManager
