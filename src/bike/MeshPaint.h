#pragma once
// Colours an object's mesh. Kept apart from the bike controller so that the rendering header
// and the physics header never meet in one file (both define a Bounds type).

#include "platform/math.h"
#include "platform/object.h"

namespace gorge {

// Sets the colour of the object's MeshRenderer; throws NullReferenceError when it has none.
void SetMeshColor(const GameObject& meshObject, Color color);

}  // namespace gorge
