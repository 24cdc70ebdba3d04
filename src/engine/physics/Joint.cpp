// The joint components: registration, scene fields and read-backs.

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace gorge {

namespace {

template <class J>
void jointFields(TypeBuilder<J>& t) {
    t.fieldAt("connectedBody", [](J& j) -> Ref<Rigidbody>& { return j.connectedBody; });
    t.fieldAt("anchor", [](J& j) -> Vector3& { return j.anchor; });
    t.fieldAt("axis", [](J& j) -> Vector3& { return j.axis; });
    t.fieldAt("autoConfigureConnectedAnchor", [](J& j) -> bool& { return j.autoConfigureConnectedAnchor; });
    t.fieldAt("connectedAnchor", [](J& j) -> Vector3& { return j.connectedAnchor; });
    t.fieldAt("breakForce", [](J& j) -> float& { return j.breakForce; });
    t.fieldAt("breakTorque", [](J& j) -> float& { return j.breakTorque; });
    t.fieldAt("enableCollision", [](J& j) -> bool& { return j.enableCollision; });
}

template <class J, class F>
void limitFields(TypeBuilder<J>& t, const std::string& name, F limit) {
    t.fieldAt(name + ".limit", [limit](J& j) -> float& { return limit(j).limit; });
    t.fieldAt(name + ".bounciness", [limit](J& j) -> float& { return limit(j).bounciness; });
}

}  // namespace

GORGE_COMPONENT(FixedJoint) { jointFields(t); }

GORGE_COMPONENT(HingeJoint) {
    jointFields(t);
    t.field("useSpring", &HingeJoint::useSpring);
    t.fieldAt("spring.spring", [](HingeJoint& j) -> float& { return j.spring.spring; });
    t.fieldAt("spring.damper", [](HingeJoint& j) -> float& { return j.spring.damper; });
    t.fieldAt("spring.targetPosition", [](HingeJoint& j) -> float& { return j.spring.targetPosition; });
    t.field("useLimits", &HingeJoint::useLimits);
    t.fieldAt("limits.min", [](HingeJoint& j) -> float& { return j.limits.min; });
    t.fieldAt("limits.max", [](HingeJoint& j) -> float& { return j.limits.max; });
    t.field("useMotor", &HingeJoint::useMotor);
    t.fieldAt("motor.targetVelocity", [](HingeJoint& j) -> float& { return j.motor.targetVelocity; });
    t.fieldAt("motor.force", [](HingeJoint& j) -> float& { return j.motor.force; });
}

GORGE_COMPONENT(CharacterJoint) {
    jointFields(t);
    t.field("swingAxis", &CharacterJoint::swingAxis);
    limitFields(t, "lowTwistLimit", [](CharacterJoint& j) -> SoftJointLimit& { return j.lowTwistLimit; });
    limitFields(t, "highTwistLimit", [](CharacterJoint& j) -> SoftJointLimit& { return j.highTwistLimit; });
    limitFields(t, "swing1Limit", [](CharacterJoint& j) -> SoftJointLimit& { return j.swing1Limit; });
    limitFields(t, "swing2Limit", [](CharacterJoint& j) -> SoftJointLimit& { return j.swing2Limit; });
}

GORGE_COMPONENT(SpringJoint) {
    jointFields(t);
    t.field("spring", &SpringJoint::spring);
    t.field("damper", &SpringJoint::damper);
    t.field("minDistance", &SpringJoint::minDistance);
    t.field("maxDistance", &SpringJoint::maxDistance);
    t.field("tolerance", &SpringJoint::tolerance);
}

Joint::Joint() : state_(std::make_unique<physics_detail::JointState>()) {
    state_->owner = this;
    auto& reg = PhysicsRegistry::get();
    reg.joints.push_back(this);
    ++reg.generation;
}

Joint::~Joint() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->detachJoint(*this);
    auto& reg = PhysicsRegistry::get();
    reg.joints.erase(std::remove(reg.joints.begin(), reg.joints.end(), this), reg.joints.end());
    ++reg.generation;
}

Vector3 Joint::currentForce() const { return fromBt(state_->feedback.m_appliedForceBodyA); }
Vector3 Joint::currentTorque() const { return fromBt(state_->feedback.m_appliedTorqueBodyA); }
bool Joint::isBroken() const { return state_->broken; }

float HingeJoint::angle() const {
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(PhysicsAccess::state(*this).constraint.get());
    if (!c) return 0;
    c->calculateTransforms();
    return float(c->getAngle(0)) * kRad2Deg;
}

float HingeJoint::velocity() const {
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(PhysicsAccess::state(*this).constraint.get());
    if (!c) return 0;
    btVector3 axis = c->getAxis(0);
    btVector3 rel = c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity();
    return float(-rel.dot(axis)) * kRad2Deg;
}

}  // namespace gorge
