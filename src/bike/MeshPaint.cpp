/*
 * Looks up the object's MeshRenderer on each call and writes its colour.
 */
#include "bike/MeshPaint.h"

#include "platform/render.h"

namespace gorge {

void SetMeshColor(const GameObject& meshObject, Color color) { meshObject.GetComponent<MeshRenderer>()->color = color; }

}  // namespace gorge
