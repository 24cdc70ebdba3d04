// The wheel component: fields, read-backs and sprung masses. The per-step simulation is in
// WheelVehicle.cpp.

#include <cmath>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/PhysicsWorld.h"

namespace gorge {

namespace {

template <class F>
void curveFields(TypeBuilder<WheelCollider>& t, const std::string& name, F curve) {
    t.fieldAt(name + ".extremumSlip", [curve](WheelCollider& w) -> float& { return curve(w).extremumSlip; });
    t.fieldAt(name + ".extremumValue", [curve](WheelCollider& w) -> float& { return curve(w).extremumValue; });
    t.fieldAt(name + ".asymptoteSlip", [curve](WheelCollider& w) -> float& { return curve(w).asymptoteSlip; });
    t.fieldAt(name + ".asymptoteValue", [curve](WheelCollider& w) -> float& { return curve(w).asymptoteValue; });
    t.fieldAt(name + ".stiffness", [curve](WheelCollider& w) -> float& { return curve(w).stiffness; });
}

}  // namespace

GORGE_COMPONENT(WheelCollider) {
    colliderFields(t);
    t.field("mass", &WheelCollider::mass);
    t.field("radius", &WheelCollider::radius);
    t.field("wheelDampingRate", &WheelCollider::wheelDampingRate);
    t.field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    t.field("center", &WheelCollider::center);
    t.fieldAt("suspensionSpring.spring", [](WheelCollider& w) -> float& { return w.suspensionSpring.spring; });
    t.fieldAt("suspensionSpring.damper", [](WheelCollider& w) -> float& { return w.suspensionSpring.damper; });
    t.fieldAt("suspensionSpring.targetPosition",
              [](WheelCollider& w) -> float& { return w.suspensionSpring.targetPosition; });
    curveFields(t, "forwardFriction", [](WheelCollider& w) -> WheelFrictionCurve& { return w.forwardFriction; });
    curveFields(t, "sidewaysFriction", [](WheelCollider& w) -> WheelFrictionCurve& { return w.sidewaysFriction; });
    t.field("motorTorque", &WheelCollider::motorTorque);
    t.field("brakeTorque", &WheelCollider::brakeTorque);
    t.field("steerAngle", &WheelCollider::steerAngle);
}

WheelCollider::WheelCollider() : wheel_(std::make_unique<physics_detail::WheelState>()) {
    PhysicsAccess::state(*this).isWheel = true;
}

WheelCollider::~WheelCollider() = default;

float WheelCollider::rpm() const { return wheel_->omega * 60.0f / (2 * kPi); }

bool WheelCollider::isGrounded() const { return wheel_->grounded; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!wheel_->grounded) return false;
    hit = wheel_->hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform& t = transform();
    float travel = std::max(0.0f, suspensionDistance);
    position = t.TransformPoint(center) - t.up() * (travel - wheel_->compression);
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(wheel_->spinAngle, Vector3::right());
}

float WheelCollider::compression() const { return wheel_->compression; }

float WheelCollider::sprungMass() const { return wheel_->sprungMass; }

void WheelCollider::setSprungMass(float kg) {
    if (!std::isfinite(kg) || kg < 0) return;
    wheel_->sprungMass = kg;
    wheel_->sprungMassSet = true;
    if (Ref<Rigidbody> body = attachedRigidbody())
        for (auto& w : body->gameObject().getComponentsInChildren<WheelCollider>()) PhysicsAccess::wheel(*w).sprungMassSet = true;
}

void WheelCollider::ResetSprungMasses() {
    if (Ref<Rigidbody> body = attachedRigidbody())
        for (auto& w : body->gameObject().getComponentsInChildren<WheelCollider>()) PhysicsAccess::wheel(*w).sprungMassSet = false;
    wheel_->sprungMassSet = false;
}

}  // namespace gorge
