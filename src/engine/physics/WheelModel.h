#pragma once
// The wheel model's formulas, free of Bullet and of components so that they can be tested alone.
// The model itself is written down above WheelCollider in platform/physics.h.

#include <vector>

#include "platform/physics.h"

namespace gorge::wheel {

// Suspension force along the ground normal's direction (the load N, >= 0 when pressing).
struct SuspensionInput {
    Vector3 up;               // wheel up, world
    Vector3 normal;           // ground normal
    Vector3 gravity;
    float sprungMass = 0;
    float spring = 0, damper = 0, targetPosition = 0;
    float travel = 0;         // D
    float compression = 0;    // x
    float compressionSpeed = 0;  // dx/dt
};
float suspensionLoad(const SuspensionInput& in);

// Sideways slip (radians) and forward slip from the contact velocities and wheel rim speed.
float sidewaysSlip(float vLong, float vLat);
float forwardSlip(float vLong, float rimSpeed, bool drivenOrBraked);

// One spin sub-step. `tyreTorque` is the tyre's torque on the wheel at the current omega and
// `tyreTorqueSlope` its derivative by omega (<= 0), taken implicitly.
float integrateSpin(float omega, float h, float inertia, float damping, float motorTorque, float brakeTorque,
                    float tyreTorque, float tyreTorqueSlope);

// Splits `mass` over wheels at body-local ground-plane points (x, z) around the centre of mass so
// that the loads balance: the lever rule for two wheels in line, the least-squares split for more.
// Negative shares (a centre outside the wheelbase) are clamped to zero and the rest rescaled.
std::vector<float> splitSprungMass(float mass, const std::vector<Vector2>& positions);

}  // namespace gorge::wheel
