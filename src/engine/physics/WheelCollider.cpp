// The wheel component: fields, read-backs and sprung masses. The per-step simulation is in
// WheelVehicle.cpp.

#include <cmath>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/PhysicsWorld.h"

namespace gorge {

namespace {

// Registers the five floats of one friction curve under dotted names such as
// "forwardFriction.stiffness". Each accessor lambda keeps its own copy of `curve`, which must
// return a reference into the wheel itself; a returned copy would lose writes.
template <class F>
void curveFields(TypeBuilder<WheelCollider>& t, const std::string& name, F curve) {
    t.FieldAt(name + ".extremumSlip", [curve](WheelCollider& w) -> float& { return curve(w).extremumSlip; });
    t.FieldAt(name + ".extremumValue", [curve](WheelCollider& w) -> float& { return curve(w).extremumValue; });
    t.FieldAt(name + ".asymptoteSlip", [curve](WheelCollider& w) -> float& { return curve(w).asymptoteSlip; });
    t.FieldAt(name + ".asymptoteValue", [curve](WheelCollider& w) -> float& { return curve(w).asymptoteValue; });
    t.FieldAt(name + ".stiffness", [curve](WheelCollider& w) -> float& { return curve(w).stiffness; });
}

}  // namespace

GORGE_COMPONENT(WheelCollider) {
    colliderFields(t);
    t.Field("mass", &WheelCollider::mass);
    t.Field("radius", &WheelCollider::radius);
    t.Field("wheelDampingRate", &WheelCollider::wheelDampingRate);
    t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    t.Field("center", &WheelCollider::center);
    t.FieldAt("suspensionSpring.spring", [](WheelCollider& w) -> float& { return w.suspensionSpring.spring; });
    t.FieldAt("suspensionSpring.damper", [](WheelCollider& w) -> float& { return w.suspensionSpring.damper; });
    t.FieldAt("suspensionSpring.targetPosition",
              [](WheelCollider& w) -> float& { return w.suspensionSpring.targetPosition; });
    curveFields(t, "forwardFriction", [](WheelCollider& w) -> WheelFrictionCurve& { return w.forwardFriction; });
    curveFields(t, "sidewaysFriction", [](WheelCollider& w) -> WheelFrictionCurve& { return w.sidewaysFriction; });
    t.Field("motorTorque", &WheelCollider::motorTorque);
    t.Field("brakeTorque", &WheelCollider::brakeTorque);
    t.Field("steerAngle", &WheelCollider::steerAngle);
}

// The wheel state is allocated before the body runs, so the read-backs below can dereference
// wheel_ without a null check, even before the first step.
WheelCollider::WheelCollider() : wheel_(std::make_unique<physics_detail::WheelState>()) {
    PhysicsAccess::state(*this).isWheel = true;
}

// Defined where WheelState is a complete type, which unique_ptr needs to delete it.
WheelCollider::~WheelCollider() = default;

// omega is in radians per second: 10 rad/s gives 10 * 60 / 6.283, about 95.5 rpm.
float WheelCollider::rpm() const { return wheel_->omega * 60.0f / (2 * kPi); }

bool WheelCollider::isGrounded() const { return wheel_->grounded; }

// Copies the contact stored by the last simulated step; in the air it returns false and leaves
// `hit` untouched.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!wheel_->grounded) return false;
    hit = wheel_->hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform& t = transform();
    float travel = std::max(0.0f, suspensionDistance);
    // The wheel hangs below its top position by the unused travel: with 0.3 of travel and 0.1 of
    // compression it sits 0.2 down.
    position = t.TransformPoint(center) - t.up() * (travel - wheel_->compression);
    // Read right to left: spin about the axle first, then steer, then the transform's rotation.
    // Swapping the first two would make the axle wobble as the wheel turns.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(wheel_->spinAngle, Vector3::right());
}

float WheelCollider::compression() const { return wheel_->compression; }

float WheelCollider::sprungMass() const { return wheel_->sprungMass; }

void WheelCollider::setSprungMass(float kg) {
    if (!std::isfinite(kg) || kg < 0) return;
    wheel_->sprungMass = kg;
    wheel_->sprungMassSet = true;
    // All wheels of the body are marked together because updateSprungMasses rewrites every wheel's
    // mass as soon as one of them is still automatic. The other wheels keep the mass they had.
    if (Ref<Rigidbody> body = attachedRigidbody())
        for (auto& w : body->gameObject().GetComponentsInChildren<WheelCollider>()) PhysicsAccess::wheel(*w).sprungMassSet = true;
}

void WheelCollider::ResetSprungMasses() {
    if (Ref<Rigidbody> body = attachedRigidbody())
        for (auto& w : body->gameObject().GetComponentsInChildren<WheelCollider>()) PhysicsAccess::wheel(*w).sprungMassSet = false;
    // Needed for a wheel without a body, which the loop above does not reach. Masses are split
    // anew in the next simulateWheels.
    wheel_->sprungMassSet = false;
}

}  // namespace gorge
