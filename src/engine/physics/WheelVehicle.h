#pragma once
// Runs the wheels of one body for one physics step (from the pre-tick, before integration):
// suspension rays and loads, tyre slips and forces, wheel spin. The model is described above
// WheelCollider in platform/physics.h; the formulas are in WheelModel.h.

namespace gorge {

class PhysicsWorld;
class Rigidbody;

void simulateWheels(PhysicsWorld& world, Rigidbody& body, float dt);

}  // namespace gorge
