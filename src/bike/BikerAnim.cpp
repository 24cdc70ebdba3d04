/*
 * Turns the control record into animator parameters and layer weights at each physics step, and
 * swaps in a ragdoll when the bike crashes. Start looks up objects that the later callbacks use
 * without checks, so it has to run first. FixedUpdate applies the commands, lets idle axes fall
 * back, and handles a restart before the crash test. It also picks the look point that
 * OnAnimatorIK passes on with the hand targets.
 */
#include "bike/BikerAnim.h"

#include "platform/physics.h"

namespace gorge {

GORGE_COMPONENT(BikerAnim) {
    t.Field("myAnimator", &BikerAnim::myAnimator);
    t.Field("IK_rightWeight", &BikerAnim::IK_rightWeight);
    t.Field("IK_leftWeight", &BikerAnim::IK_leftWeight);
    t.Field("bikerLeanAngle", &BikerAnim::bikerLeanAngle);
    t.Field("bikerMoveAlong", &BikerAnim::bikerMoveAlong);
    t.Field("reverseSpeed", &BikerAnim::reverseSpeed);
    t.Field("lookPoint", &BikerAnim::lookPoint);
    t.Field("camPoint", &BikerAnim::camPoint);
    t.Field("poi01", &BikerAnim::poi01);
    t.Field("distanceToPoi", &BikerAnim::distanceToPoi);
    t.Field("IK_rightHandTarget", &BikerAnim::IK_rightHandTarget);
    t.Field("IK_leftHandTarget", &BikerAnim::IK_leftHandTarget);
    t.Field("ragDoll", &BikerAnim::ragDoll);
    t.Field("ragdollLaunched", &BikerAnim::ragdollLaunched);
    t.Field("fakeCharPhysJoint", &BikerAnim::fakeCharPhysJoint);
    t.Field("bikeRideOn", &BikerAnim::bikeRideOn);
    t.Field("bikeController", &BikerAnim::bikeController);
    t.Field("ctrlHub", &BikerAnim::ctrlHub);
    t.Field("outsideControls", &BikerAnim::outsideControls);
    t.Method("bikerComeback", &BikerAnim::bikerComeback);
    t.Method("createRagDoll", &BikerAnim::createRagDoll);
}

// createRagDoll pairs poses and bones by index in this list, so each path has to exist under both
// rider and ragdoll. Hands and feet are not copied.
const std::array<const char*, 11> BikerAnim::kSkeletonPaths = {
    "root/Hips",
    "root/Hips/Spine/Chest",
    "root/Hips/Spine/Chest/Neck/Head",
    "root/Hips/Spine/Chest/lShoulder/lArm",
    "root/Hips/Spine/Chest/lShoulder/lArm/lForearm",
    "root/Hips/Spine/Chest/rShoulder/rArm",
    "root/Hips/Spine/Chest/rShoulder/rArm/rForearm",
    "root/Hips/lUpperLeg",
    "root/Hips/lUpperLeg/lLeg",
    "root/Hips/rUpperLeg",
    "root/Hips/rUpperLeg/rLeg",
};

namespace {
constexpr float kLookAtWeight = 0.5f;
constexpr float kSlowLayerKmh = 15;  // below this the low-speed layer fades in
// Indexes into the controller's layers; the Animator logs an index outside them once and ignores
// the call.
constexpr int kReverseLayer = 2;
constexpr int kSlowLayer = 3;

Transform& bone(const Transform& under, const char* path) {
    Ref<Transform> t = under.Find(path);
    if (!t) throw NullReferenceError(std::string("no bone '") + path + "' under '" + under.gameObject().name() + "'");
    return *t;
}

// Euler angles run from 0 to 360, so 5 degrees of tilt the other way reads 355 and also counts as
// upright.
bool nearUpright(float degrees) { return degrees <= 10 || degrees >= 350; }
}  // namespace

BikerAnim::BikerAnim() = default;

float BikerAnim::dt() const { return Time::deltaTime(); }

void BikerAnim::Start() {
    ctrlHub = GameObject::Find("gameScenario");
    outsideControls = ctrlHub->GetComponent<controlHub>();
    myAnimator = GetComponent<Animator>();
    lookPoint = camPoint;
    bikeController = bikeRideOn->GetComponent<BikeController>();
    myAnimator->SetLayerWeight(kReverseLayer, 0);
}

// Runs once per animator layer; repeated calls store the same goals, which the Animator solves
// after its callbacks. A missing target leaves that hand's weights unchanged.
void BikerAnim::OnAnimatorIK(int) {
    if (IK_rightHandTarget) {
        myAnimator->SetIKPositionWeight(AvatarIKGoal::RightHand, float(IK_rightWeight));
        myAnimator->SetIKRotationWeight(AvatarIKGoal::RightHand, float(IK_rightWeight));
        myAnimator->SetIKPosition(AvatarIKGoal::RightHand, IK_rightHandTarget->position());
        myAnimator->SetIKRotation(AvatarIKGoal::RightHand, IK_rightHandTarget->rotation());
    }
    if (IK_leftHandTarget) {
        myAnimator->SetIKPositionWeight(AvatarIKGoal::LeftHand, float(IK_leftWeight));
        myAnimator->SetIKRotationWeight(AvatarIKGoal::LeftHand, float(IK_leftWeight));
        myAnimator->SetIKPosition(AvatarIKGoal::LeftHand, IK_leftHandTarget->position());
        myAnimator->SetIKRotation(AvatarIKGoal::LeftHand, IK_leftHandTarget->rotation());
    }
    myAnimator->SetLookAtPosition(lookPoint->position());
    myAnimator->SetLookAtWeight(kLookAtWeight);
}

void BikerAnim::leanTowards(float command, float rate) {
    if (command < 0 && bikerLeanAngle > -1) {
        bikerLeanAngle -= rate * dt();
        if (bikerLeanAngle < command) bikerLeanAngle = command;
        setLean();
    }
    if (command > 0 && bikerLeanAngle < 1) {
        bikerLeanAngle += rate * dt();
        if (bikerLeanAngle > command) bikerLeanAngle = command;
        setLean();
    }
}

void BikerAnim::FixedUpdate() {
    // Without the sway joint the whole step is skipped, restart and crash handling included.
    if (!fakeCharPhysJoint) return;
    transform().setLocalEulerAngles(fakeCharPhysJoint->localEulerAngles());
    controlHub& hub = *outsideControls;

    leanTowards(hub.Horizontal, 8);

    // Throttle only ever holds the blend at or below the throttle; the brake pulls it back.
    if (hub.Vertical > 0 && bikerMoveAlong < 1) {
        if (bikerMoveAlong > hub.Vertical) bikerMoveAlong = hub.Vertical;
        setMoveAlong();
    }
    if (hub.Vertical < 0 && bikerMoveAlong > -1) {
        bikerMoveAlong -= 3 * dt();
        if (bikerMoveAlong < hub.Vertical) bikerMoveAlong = hub.Vertical;
        setMoveAlong();
    }

    // Works on the same blend as steering within one step: steering at 1 against a mass shift of
    // -1 nets 8 - 6 = 2 per second.
    leanTowards(hub.HorizontalMassShift, 6);

    if (hub.VerticalMassShift > 0 && bikerMoveAlong < 1) {
        bikerMoveAlong += 3 * dt();
        if (bikerMoveAlong > hub.VerticalMassShift) bikerMoveAlong = hub.VerticalMassShift;
        setMoveAlong();
    }
    if (hub.VerticalMassShift < 0 && bikerMoveAlong > -1) {
        bikerMoveAlong -= 3 * dt();
        if (bikerMoveAlong < hub.VerticalMassShift) bikerMoveAlong = hub.VerticalMassShift;
        setMoveAlong();
    }

    // The copy is found by name, so the template has to be called char_ragDoll. Clearing the flag
    // lets the next crash launch a ragdoll.
    if (hub.restartBike) {
        if (Ref<GameObject> copy = GameObject::Find("char_ragDoll(Clone)")) Object::Destroy(copy);
        bone(transform(), "root/Hips").gameObject().setActive(true);
        ragdollLaunched = false;
    }

    bikerComeback();

    if (bikeRideOn->name() == "rigid_bike" && bikeController->crashed && !ragdollLaunched) createRagDoll();

    if (poi01->gameObject().activeInHierarchy() &&
        Vector3::Distance(transform().position(), poi01->position()) < distanceToPoi)
        lookPoint = poi01;
    else
        lookPoint = camPoint;

    speedLayers();
}

void BikerAnim::speedLayers() {
    Transform& bike = bikeRideOn->transform();
    // Speed in km/h to one decimal: 2.784 m/s is 10.0224 and becomes 10.0.
    const float s = Mathf::Round(bikeRideOn->GetComponent<Rigidbody>()->velocity().magnitude() * 3.6f * 10) * 0.1f;
    const bool reverseOn = bikeController->isReverseOn;
    float w = 0;
    if (s <= kSlowLayerKmh && !reverseOn) {
        reverseSpeed = 0;
        setReverseSpeed();
        const Vector3 angles = bike.localEulerAngles();
        // Upright at 10 km/h the weight is (15 - 10) / 15, about 0.33; at 15 it reaches 0. A bike
        // tilted further keeps the weight last set.
        if (nearUpright(angles.z) && nearUpright(angles.x)) {
            w = (kSlowLayerKmh - s) / kSlowLayerKmh;
            myAnimator->SetLayerWeight(kSlowLayer, w);
        }
    }
    if (s <= kSlowLayerKmh && reverseOn) {
        myAnimator->SetLayerWeight(kSlowLayer, w);
        myAnimator->SetLayerWeight(kReverseLayer, 1);
        // A bikeSpeed of 1.5 gives 0.5, half playback speed; playback is capped at normal speed.
        reverseSpeed = bikeController->bikeSpeed / 3;
        setReverseSpeed();
        if (reverseSpeed > 1) reverseSpeed = 1;
        myAnimator->setSpeed(reverseSpeed);
    } else if (s > kSlowLayerKmh) {
        reverseSpeed = 0;
        setReverseSpeed();
        myAnimator->SetLayerWeight(kSlowLayer, w);
        myAnimator->SetLayerWeight(kReverseLayer, 0);
        myAnimator->setSpeed(1);
    }
}

// Acts on an axis only when both of its commands are exactly 0, so a held input is not pulled
// back.
void BikerAnim::bikerComeback() {
    const controlHub& hub = *outsideControls;
    // No clamp at 0: a residue smaller than one step's change is pushed out and back again.
    if (hub.Horizontal == 0 && hub.HorizontalMassShift == 0) {
        if (bikerLeanAngle > 0) {
            bikerLeanAngle -= 6 * dt();
            setLean();
        }
        if (bikerLeanAngle < 0) {
            bikerLeanAngle += 6 * dt();
            setLean();
        }
    }
    if (hub.Vertical == 0 && hub.VerticalMassShift == 0) {
        if (bikerMoveAlong > 0) {
            bikerMoveAlong -= 2 * dt();
            setMoveAlong();
        }
        if (bikerMoveAlong < 0) {
            bikerMoveAlong += 2 * dt();
            setMoveAlong();
        }
    }
}

void BikerAnim::createRagDoll() {
    if (ragdollLaunched) return;
    std::array<Quaternion, kSkeletonPaths.size()> pose;
    // Local rotations fit the copy wherever it stands. They are read first, while the animated
    // body is still switched on.
    for (size_t i = 0; i < kSkeletonPaths.size(); ++i) pose[i] = bone(transform(), kSkeletonPaths[i]).localRotation();
    // A template short of a bone is refused before anything changes: copying it anyway would leave
    // a new half-posed copy in the scene at every step of the crash.
    for (const char* path : kSkeletonPaths) bone(ragDoll->transform(), path);
    bone(transform(), "root/Hips").gameObject().setActive(false);

    GameObject& copy = GameObject::Instantiate(*ragDoll, transform().position(), transform().rotation());
    for (size_t i = 0; i < kSkeletonPaths.size(); ++i) bone(copy.transform(), kSkeletonPaths[i]).setLocalRotation(pose[i]);
    // The template waits switched off in the bike's prefab; its copy is the live body.
    if (!copy.activeSelf()) copy.setActive(true);
    // Set after the steps that can throw, so a failed launch is tried again at the next step of
    // the crash.
    ragdollLaunched = true;

    // Skipped when FixedUpdate calls, since crashed is already true. Any other caller that
    // launches the ragdoll on a riding bike gets the bike marked as crashed too.
    if (bikeRideOn->name() == "rigid_bike" && !bikeController->crashed) {
        bikeController->crashed = true;
        bikeController->m_body->setCenterOfMass({0, -0.2f, 0});
    }
}

}  // namespace gorge
