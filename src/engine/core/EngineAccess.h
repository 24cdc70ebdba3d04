#pragma once
// Engine-side access to the private state of objects and components. Only engine code uses it.

#include "platform/object.h"

namespace gorge {

class EngineAccess {
public:
    static GameObject* newObject(std::string name) { return new GameObject(std::move(name)); }
    static int& sceneId(GameObject& go) { return go.sceneId_; }
    static bool& destroyQueued(GameObject& go) { return go.destroyQueued_; }
    // Sets the flag without callbacks (objects being built are not awake yet).
    static void setActiveSelfQuietly(GameObject& go, bool active) {
        go.activeSelf_ = active;
        go.refreshActiveInHierarchy();
    }
    static void refreshActive(GameObject& go) { go.refreshActiveInHierarchy(); }
    static std::vector<std::unique_ptr<Component>>& components(GameObject& go) { return go.components_; }
    static Component& attach(GameObject& go, std::unique_ptr<Component> c, bool runAwake) {
        return go.attach(std::move(c), runAwake);
    }
    static void setGameObject(Component& c, GameObject* go) { c.gameObject_ = go; }
    static void kill(Object& o) { o.life_->alive = false; }
    // Counts every layer change of every object (physics queries remember results until one).
    static uint64_t& layerChanges() {
        static uint64_t changes = 0;
        return changes;
    }

    static bool& awoken(Behaviour& b) { return b.awoken_; }
    static bool& started(Behaviour& b) { return b.started_; }
    static bool& enabledFlag(Behaviour& b) { return b.enabled_; }
    static bool& enabledCalled(Behaviour& b) { return b.enabledCalled_; }

    static std::vector<Transform*>& children(Transform& t) { return t.children_; }
    static Transform*& parent(Transform& t) { return t.parent_; }
};

}  // namespace gorge
