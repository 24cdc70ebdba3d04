#pragma once
// Skeletal animation: an Animator poses the bones of its character from a controller asset.
//
// A controller (assets/animation/*.json) has layers; each layer has states and transitions between
// them on bool parameters; a state plays a clip or a blend of clips placed on one or two float
// parameters. Clips key local rotations (and positions) of bones named by path below the animator's
// object ("root/Hips/Spine"). Layer 0 sets the base pose; each higher layer is blended over it by
// its weight.
//
// Evaluation runs once per frame after every Update and the routines, before LateUpdate, so
// cameras following a bone see this frame's pose. For each layer the engine then calls
// OnAnimatorIK(layer) on the behaviours of the animator's object, and solves the goals they set:
// two-bone IK for the hands and feet (the chains lArm/lForearm/lHand and lUpperLeg/lLeg/lFoot, and
// the same with r, found by name) and a look-at that turns the head and, a little, the chest.
//
// A malformed controller or clip, an unknown bone or a parameter of the wrong type logs one error
// naming the file and the entry; the character then keeps its bind pose.

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

enum class AvatarIKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

class Animator final : public Behaviour {
public:
    AssetPath controller;  // "animation/rider.json"

    // Parameters. Setting an unknown name, or a name of the other type, logs one error per name.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Layers by index as the controller lists them; an index out of range logs and is ignored.
    int layerCount() const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1
    float GetLayerWeight(int layer) const;
    // The current state's name on a layer ("" when there is none).
    std::string GetCurrentStateName(int layer) const;

    // Playback rate of every layer's clips; 0 holds the pose, negative is treated as 0.
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

    // IK goals, kept until changed; weights 0..1. Meant to be set inside OnAnimatorIK.
    void SetIKPosition(AvatarIKGoal goal, Vector3 worldPosition);
    void SetIKRotation(AvatarIKGoal goal, Quaternion worldRotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetLookAtPosition(Vector3 worldPosition);
    void SetLookAtWeight(float weight);

    // True once a controller loaded without errors; false keeps the bind pose.
    bool isValid() const;

    // Advances every layer by dt x speed and poses the bones (the engine calls it each frame).
    void Evaluate(float dt);

    void Awake() override;
    ~Animator() override;

    struct State;  // engine-side: controller, parameters, bone bindings

private:
    float speed_ = 1;
    std::unique_ptr<State> state_;
};

}  // namespace gorge
