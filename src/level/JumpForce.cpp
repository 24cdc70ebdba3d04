/*
 * Counts physics time and fires a single impulse at the object's Rigidbody. latch1 is cleared when
 * the delay has passed, so it cannot fire again, and latch2 carries the launch through the rest of
 * that same step.
 */
#include "level/JumpForce.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace gorge {

void JumpForce::Start() {
    rb = GetComponent<Rigidbody>();
    if (!rb) Log::Error("JumpForce", "'" + name() + "' has no Rigidbody to launch; it will stay put");
}

void JumpForce::FixedUpdate() {
    elapsed_time += Time::deltaTime();
    if (latch1 && elapsed_time >= fire_delay) {
        latch1 = false;
        latch2 = true;
    }
    if (!latch2) return;
    latch2 = false;
    if (!rb) return;  // said once at start-up
    // Normalising keeps the impulse's strength equal to power: 100 gives about 70.7 up and 70.7
    // along z, however the body is turned.
    Vector3 direction = Vector3{0, 1, 1}.normalized();
    Vector3 point = transform().position() + Vector3{0, kLeverHeight, 0};
    rb->AddForceAtPosition(direction * power, point, ForceMode::Impulse);
}

GORGE_COMPONENT(JumpForce) {
    t.Field("power", &JumpForce::power);
    t.Field("fire_delay", &JumpForce::fire_delay);
}

}  // namespace gorge
