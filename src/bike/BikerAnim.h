#pragma once
// The rider on the bike. Drives the animator's lean, fore-and-aft and reverse blends and the two
// speed layers from the control record, pins the hands to the bar targets and turns the head to a
// look point; copies a physics-driven sway joint onto the whole character; and in a crash swaps
// the animated body for a ragdoll copy in the same pose, which a restart removes again.

#include <array>
#include <string>

#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "platform/animation.h"
#include "platform/engine.h"

namespace gorge {

class BikerAnim : public Behaviour {
public:
    BikerAnim();

    Ref<Animator> myAnimator;
    int IK_rightWeight = 1;
    int IK_leftWeight = 1;
    float bikerLeanAngle = 0;   // sideways blend, -1..1
    float bikerMoveAlong = 0;   // fore-and-aft blend, -1..1
    float reverseSpeed = 0;     // reverse-riding blend and playback speed
    Ref<Transform> lookPoint;
    Ref<Transform> camPoint;
    Ref<Transform> poi01;
    float distanceToPoi = 0;    // metres
    Ref<Transform> IK_rightHandTarget;
    Ref<Transform> IK_leftHandTarget;
    Ref<GameObject> ragDoll;    // the template, named "char_ragDoll"
    bool ragdollLaunched = false;
    Ref<Transform> fakeCharPhysJoint;
    Ref<GameObject> bikeRideOn;  // "rigid_bike"
    Ref<BikeController> bikeController;
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;

    // The bones the ragdoll copies, by path under the character and under the ragdoll.
    static const std::array<const char*, 11> kSkeletonPaths;

    void Start() override;
    void FixedUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    void bikerComeback();
    void createRagDoll();

private:
    void setLean() { myAnimator->SetFloat("lean", bikerLeanAngle); }
    void setMoveAlong() { myAnimator->SetFloat("moveAlong", bikerMoveAlong); }
    void setReverseSpeed() { myAnimator->SetFloat("reverseSpeed", reverseSpeed); }
    // Moves the sideways blend towards a held command at `rate` per second, stopping at it.
    void leanTowards(float command, float rate);
    void speedLayers();
    float dt() const;
};

}  // namespace gorge
