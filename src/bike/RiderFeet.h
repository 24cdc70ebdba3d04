#pragma once
// Keeps the rider's boots on the footpegs whatever the upper body does: foot IK goals at two
// targets on the bike, set in each IK pass of the character's animator.

#include "platform/animation.h"
#include "platform/engine.h"

namespace gorge {

class RiderFeet : public Behaviour {
public:
    Ref<Transform> leftFootTarget;
    Ref<Transform> rightFootTarget;

    void Start() override { animator_ = GetComponent<Animator>(); }
    void OnAnimatorIK(int layerIndex) override;

private:
    Ref<Animator> animator_;
};

}  // namespace gorge
