#pragma once
// Lookups of the objects every stage must have ("gameScenario", "mobileControls" ...). A missing
// one throws a null-reference error that names the path, so the one logged line says what the
// stage lacks; the engine skips the rest of that callback and the stage runs on.

#include <string>

#include "bike/controlHub.h"
#include "platform/engine.h"

namespace gorge::SceneObjects {

// An active object by name or root path; throws NullReferenceError naming it when there is none.
Ref<GameObject> Require(const std::string& nameOrPath);
// A descendant by path below `parent`, active or not; the error names "parent/path".
Ref<GameObject> RequireChild(const GameObject& parent, const std::string& path);
// The control record: "gameScenario" into `ctrlHub` and its controlHub into `outsideControls`.
void FindControlRecord(Ref<GameObject>& ctrlHub, Ref<controlHub>& outsideControls);

}  // namespace gorge::SceneObjects
