/*
 * Turns an empty lookup result into an exception at the point of the lookup, so callers can use
 * the returned reference without a null check.
 */
#include "stage/SceneObjects.h"

namespace gorge::SceneObjects {

Ref<GameObject> Require(const std::string& nameOrPath) {
    Ref<GameObject> found = GameObject::Find(nameOrPath);
    if (!found) throw NullReferenceError("the stage has no object \"" + nameOrPath + "\"");
    return found;
}

Ref<GameObject> RequireChild(const GameObject& parent, const std::string& path) {
    Ref<Transform> found = parent.transform().Find(path);
    if (!found) throw NullReferenceError("the stage has no object \"" + parent.name() + "/" + path + "\"");
    return Ref<GameObject>(found->gameObject());
}

// ctrlHub is assigned before the component check, so when that check throws, ctrlHub is set and
// outsideControls is empty.
void FindControlRecord(Ref<GameObject>& ctrlHub, Ref<controlHub>& outsideControls) {
    ctrlHub = Require("gameScenario");
    outsideControls = ctrlHub->GetComponent<controlHub>();
    if (!outsideControls) throw NullReferenceError("\"gameScenario\" has no controlHub");
}

}  // namespace gorge::SceneObjects
