#pragma once
// Bullet constraints for the joint components. Joint frames are kept in object space, so that a
// body whose centre of mass moves (the bike does so every step) keeps its joints in place.

#include <memory>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace gorge {

// The parameters a joint was built from; a change means a rebuild.
void jointKey(const Joint& j, std::vector<float>& key);

// Builds the constraint between the body of `j`'s object and `connected` (null: the world).
std::unique_ptr<btTypedConstraint> buildConstraint(Joint& j, Rigidbody& self, Rigidbody* connected,
                                                   physics_detail::JointState& st);

// Re-expresses the object-space frames in the bodies' current centre-of-mass frames.
void refreshFrames(Joint& j, Rigidbody& self, Rigidbody* connected, physics_detail::JointState& st);

}  // namespace gorge
