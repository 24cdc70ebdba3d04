#pragma once
// A headless world with flat ground, the control record and the tuned bike prefab, for the
// bike's rule tests. The bike has settled on its wheels when a test starts.

#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "platform/physics.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {

// Flat ground, the control record and the bike prefab as "rigid_bike", standing on its wheels.
extern const char* const kBikeOnFlatGround;

class BikeWorld : public HeadlessWorld {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override;

    BikeController& bike() const { return *bike_; }
    controlHub& hub() const { return *hub_; }
    WheelCollider& front() const { return *bike_->coll_frontWheel; }
    WheelCollider& rear() const { return *bike_->coll_rearWheel; }
    Rigidbody& body() const { return *bike_->m_body; }
    Transform& bikeTransform() const { return bike_->transform(); }

    // One frame of one fixed step.
    void step(int count = 1) { runFrames(count, kStep); }
    // Gives the bike this speed along its heading, as the next step will read it.
    void setSpeed(float kmh);
    // Puts the bike, motionless, high above the ground, so that both wheel rays miss.
    void liftIntoAir();

private:
    Ref<BikeController> bike_;
    Ref<controlHub> hub_;
};

}  // namespace gorge::test
