#pragma once
// The IK the animator applies after posing: two-bone reach for an arm and a look-at for the head.

#include "platform/object.h"

namespace gorge::anim {

// Turns `upper` and `lower` so that `end` (a node at the tip of `lower`) reaches `target`, bending
// in the plane the arm already bends in, so an elbow that points out and down keeps doing so.
// A target out of reach straightens the arm towards it. `weight` 0..1 blends from the animated pose.
void SolveTwoBone(Transform& upper, Transform& lower, const Transform& end, Vector3 target, float weight);

// Turns `bone` by `weight` of the way towards facing `target` with its forward axis, at most
// `maxDegrees` away from its animated direction.
void LookAt(Transform& bone, Vector3 target, float weight, float maxDegrees);

}  // namespace gorge::anim
