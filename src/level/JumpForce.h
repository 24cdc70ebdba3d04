#pragma once
// Launches its own object's dynamic body once, `fire_delay` seconds of physics time after the
// stage starts: one impulse of `power` along (0, 1, 1) normalised, applied 100 units above the
// body, so that it flies off forward and up and tumbles head over heels.

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class Rigidbody;

class JumpForce : public Behaviour {
public:
    // How far above the body the impulse acts: the lever that makes it tumble.
    static constexpr float kLeverHeight = 100;

    float power = 100;
    float fire_delay = 3;  // seconds
    Ref<Rigidbody> rb;
    bool latch1 = true;   // armed
    bool latch2 = false;  // launching in this step
    float elapsed_time = 0;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace gorge
