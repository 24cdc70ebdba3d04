/*
 * Adjusts an already posed skeleton in world space: a two-joint reach and a limited turn towards a
 * point. SolveTwoBone sets the joint angles for the wanted distance, then swings the whole limb
 * onto the target. Both functions start from the current rotations, so the pose must be applied
 * first, and both leave the bones untouched for zero weight or a non-finite target.
 */
#include "engine/animation/LimbIK.h"

#include <cmath>

namespace gorge::anim {

namespace {
float angleBetween(Vector3 a, Vector3 b) {
    // Rounding can push the dot product just past 1, where acos gives NaN.
    return std::acos(Mathf::Clamp(Vector3::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f));
}
// Interior angle (radians) opposite side `c` in a triangle of sides a, b, c.
float lawOfCosines(float a, float b, float c) {
    // Sides 3, 4 and 5 give acos(0), a right angle. The clamp covers lengths that form no
    // triangle.
    return std::acos(Mathf::Clamp((a * a + b * b - c * c) / (2 * a * b), -1.0f, 1.0f));
}
}  // namespace

void SolveTwoBone(Transform& upper, Transform& lower, const Transform& end, Vector3 target, float weight) {
    weight = Mathf::Clamp01(weight);
    if (weight <= 0 || !target.isFinite()) return;
    const Quaternion upperStart = upper.localRotation(), lowerStart = lower.localRotation();
    const Vector3 a = upper.position(), b = lower.position(), c = end.position();
    const float lab = (b - a).magnitude(), lcb = (c - b).magnitude();
    if (lab < 1e-4f || lcb < 1e-4f) return;
    // Stops just short of full reach, leaving a slight bend, and stays above zero because
    // lawOfCosines divides by it.
    const float lat = Mathf::Clamp((target - a).magnitude(), 1e-3f, (lab + lcb) * 0.9999f);

    // The bend plane: the arm's own, or the body's side axis when it is straight.
    Vector3 axis = Vector3::Cross(c - a, b - a);
    if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(target - a, upper.root().up());
    if (axis.sqrMagnitude() < 1e-10f) axis = upper.root().right();
    axis = axis.normalized();

    const float shoulderNow = angleBetween(c - a, b - a), elbowNow = angleBetween(a - b, c - b);
    const float shoulderWant = lawOfCosines(lab, lat, lcb), elbowWant = lawOfCosines(lab, lcb, lat);
    // A positive turn about this axis opens either angle. Upper goes first, as it carries lower
    // along.
    upper.setRotation(Quaternion::AngleAxis((shoulderWant - shoulderNow) * kRad2Deg, axis) * upper.rotation());
    lower.setRotation(Quaternion::AngleAxis((elbowWant - elbowNow) * kRad2Deg, axis) * lower.rotation());
    // Reads the tip after both turns: its distance is now right and only the direction remains.
    upper.setRotation(Quaternion::FromToRotation(end.position() - a, target - a) * upper.rotation());

    if (weight < 1) {
        // Blends each joint from its saved local rotation, so lower is not affected by the change
        // to upper.
        upper.setLocalRotation(Quaternion::Slerp(upperStart, upper.localRotation(), weight));
        lower.setLocalRotation(Quaternion::Slerp(lowerStart, lower.localRotation(), weight));
    }
}

void LookAt(Transform& bone, Vector3 target, float weight, float maxDegrees) {
    weight = Mathf::Clamp01(weight);
    const Vector3 toTarget = target - bone.position();
    if (weight <= 0 || !toTarget.isFinite() || toTarget.sqrMagnitude() < 1e-8f) return;
    const Vector3 forward = bone.forward();
    Quaternion turn = Quaternion::FromToRotation(forward, toTarget);
    const float degrees = Vector3::Angle(forward, toTarget);
    // The cap applies before the weight: 120 degrees off with a cap of 60 and weight 0.5 turns 30,
    // a quarter of the full turn.
    const float allowed = std::min(degrees, maxDegrees) * weight;
    if (degrees > 1e-3f) turn = Quaternion::Slerp(Quaternion::identity(), turn, allowed / degrees);
    bone.setRotation(turn * bone.rotation());
}

}  // namespace gorge::anim
