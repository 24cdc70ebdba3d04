/*
 * Passes scene calls on to the current engine. Loading is only requested here, while asking for
 * the active name also works without an engine and then gives an empty string.
 */
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/scene.h"

namespace gorge::SceneManager {

void LoadScene(const std::string& name) { Engine::current().requestSceneLoad(name); }

std::string activeSceneName() {
    auto* e = Engine::currentOrNull();
    return e ? e->activeSceneName() : std::string();
}

bool SceneExists(const std::string& name) { return resolveSceneName(name).has_value(); }

}  // namespace gorge::SceneManager
