#pragma once
// Bullet shapes from collider components, the key that tells when a shape must be rebuilt, and
// the volume and inertia a shape adds to its body's automatic mass properties.

#include <string>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace gorge {

// The parameters a collider's shape is built from, with the transform's scale. Cheap to compute
// every step; a change means a rebuild.
void shapeKey(const Collider& c, Vector3 scale, physics_detail::ShapeKey& key);
// Whether the collider's settings are still those of `key` (its scale is not looked at).
bool shapeFieldsMatch(const Collider& c, const physics_detail::ShapeKey& key);

// Builds the shape into the collider's state. Returns false with `error` set when the settings
// are unusable (the collider then stays out of the world). `offset` is the shape's origin in the
// collider's local frame, already scaled.
bool buildShape(Collider& c, Vector3 scale, physics_detail::ColliderState& st, Vector3& offset, std::string& error);

// Volume in m³ for the automatic mass split; 0 for shapes that carry no mass (meshes, terrain).
float shapeVolume(const btCollisionShape& shape);

}  // namespace gorge
