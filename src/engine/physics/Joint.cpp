// The joint components: registration, scene fields and read-backs.

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace gorge {

namespace {

template <class J>
void jointFields(TypeBuilder<J>& t) {
    t.FieldAt("connectedBody", [](J& j) -> Ref<Rigidbody>& { return j.connectedBody; });
    t.FieldAt("anchor", [](J& j) -> Vector3& { return j.anchor; });
    t.FieldAt("axis", [](J& j) -> Vector3& { return j.axis; });
    t.FieldAt("autoConfigureConnectedAnchor", [](J& j) -> bool& { return j.autoConfigureConnectedAnchor; });
    t.FieldAt("connectedAnchor", [](J& j) -> Vector3& { return j.connectedAnchor; });
    t.FieldAt("breakForce", [](J& j) -> float& { return j.breakForce; });
    t.FieldAt("breakTorque", [](J& j) -> float& { return j.breakTorque; });
    t.FieldAt("enableCollision", [](J& j) -> bool& { return j.enableCollision; });
}

// The `limit` accessor is captured by copy because the registered lambdas outlive this call. The
// name "lowTwistLimit" yields the fields "lowTwistLimit.limit" and "lowTwistLimit.bounciness".
template <class J, class F>
void limitFields(TypeBuilder<J>& t, const std::string& name, F limit) {
    t.FieldAt(name + ".limit", [limit](J& j) -> float& { return limit(j).limit; });
    t.FieldAt(name + ".bounciness", [limit](J& j) -> float& { return limit(j).bounciness; });
}

}  // namespace

GORGE_COMPONENT(FixedJoint) { jointFields(t); }

GORGE_COMPONENT(HingeJoint) {
    jointFields(t);
    t.Field("useSpring", &HingeJoint::useSpring);
    // A member pointer cannot name a member of a nested struct, so spring, limits and motor values
    // go through accessors.
    t.FieldAt("spring.spring", [](HingeJoint& j) -> float& { return j.spring.spring; });
    t.FieldAt("spring.damper", [](HingeJoint& j) -> float& { return j.spring.damper; });
    t.FieldAt("spring.targetPosition", [](HingeJoint& j) -> float& { return j.spring.targetPosition; });
    t.Field("useLimits", &HingeJoint::useLimits);
    t.FieldAt("limits.min", [](HingeJoint& j) -> float& { return j.limits.min; });
    t.FieldAt("limits.max", [](HingeJoint& j) -> float& { return j.limits.max; });
    t.Field("useMotor", &HingeJoint::useMotor);
    t.FieldAt("motor.targetVelocity", [](HingeJoint& j) -> float& { return j.motor.targetVelocity; });
    t.FieldAt("motor.force", [](HingeJoint& j) -> float& { return j.motor.force; });
}

GORGE_COMPONENT(CharacterJoint) {
    jointFields(t);
    t.Field("swingAxis", &CharacterJoint::swingAxis);
    limitFields(t, "lowTwistLimit", [](CharacterJoint& j) -> SoftJointLimit& { return j.lowTwistLimit; });
    limitFields(t, "highTwistLimit", [](CharacterJoint& j) -> SoftJointLimit& { return j.highTwistLimit; });
    limitFields(t, "swing1Limit", [](CharacterJoint& j) -> SoftJointLimit& { return j.swing1Limit; });
    limitFields(t, "swing2Limit", [](CharacterJoint& j) -> SoftJointLimit& { return j.swing2Limit; });
}

GORGE_COMPONENT(SpringJoint) {
    jointFields(t);
    t.Field("spring", &SpringJoint::spring);
    t.Field("damper", &SpringJoint::damper);
    t.Field("minDistance", &SpringJoint::minDistance);
    t.Field("maxDistance", &SpringJoint::maxDistance);
    t.Field("tolerance", &SpringJoint::tolerance);
}

// syncJoints reads the state of each registered joint and skips those without an owner, so both
// are set before registering.
Joint::Joint() : state_(std::make_unique<physics_detail::JointState>()) {
    state_->owner = this;
    PhysicsRegistry::add(&PhysicsRegistry::joints, this);
}

// The world holds a plain pointer to the constraint, so detachJoint takes it out before state_
// frees it.
Joint::~Joint() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->detachJoint(*this);
    PhysicsRegistry::remove(&PhysicsRegistry::joints, this);
}

// Bullet writes into this feedback struct, which buildConstraint clears and hands over; body A is
// the joint's own body. Detaching does not clear it, so the last values remain readable after a
// break.
Vector3 Joint::currentForce() const { return fromBt(state_->feedback.m_appliedForceBodyA); }
Vector3 Joint::currentTorque() const { return fromBt(state_->feedback.m_appliedTorqueBodyA); }
// Set by syncJointsAfterStep once the solver has disabled the constraint. syncJoints then passes
// over the joint, so it is not rebuilt.
bool Joint::isBroken() const { return state_->broken; }

float HingeJoint::angle() const {
    // The cast also yields null when no constraint exists, so an unbuilt, detached or broken hinge
    // reads 0.
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(PhysicsAccess::state(*this).constraint.get());
    if (!c) return 0;
    // getAngle returns what was last calculated, so the angles are first worked out again from the
    // bodies' current poses.
    c->calculateTransforms();
    // Index 0 is the joint frame's X, which axisFrame lays along the hinge axis.
    return float(c->getAngle(0)) * kRad2Deg;
}

float HingeJoint::velocity() const {
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(PhysicsAccess::state(*this).constraint.get());
    if (!c) return 0;
    btVector3 axis = c->getAxis(0);
    btVector3 rel = c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity();
    // The minus sign gives B's turning relative to A: with B still and A turning at 2 rad/s about
    // the axis, the result is about -114.6 degrees per second. For a joint to the world, B is
    // Bullet's fixed body.
    return float(-rel.dot(axis)) * kRad2Deg;
}

}  // namespace gorge
