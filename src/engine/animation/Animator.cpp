// The Animator component: loads its controller, binds clip bones, keeps parameters and layer
// state, and poses the bones once per frame (AnimationModule calls Evaluate).

#include "platform/animation.h"

#include <algorithm>
#include <set>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorRegistry.h"
#include "engine/animation/LimbIK.h"
#include "engine/core/Guard.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace gorge {

GORGE_COMPONENT(Animator) {
    t.Field("controller", &Animator::controller);
}

namespace {
constexpr const char* kTag = "Animator";
constexpr float kLookAtMaxDegrees = 70;
constexpr float kChestShareOfLook = 0.3f;

// A bone that Evaluate writes, with its local pose as found in Awake. Clip rotations are applied
// on top of the bind rotation; clip positions replace the bind position.
struct Bone {
    Transform* transform = nullptr;
    Quaternion bindRotation;
    Vector3 bindPosition;
};

// Per bone, the pose one layer asks for and how much of it (0 where the layer's clips are silent).
struct LayerPose {
    // A weighted sum, not a unit quaternion, until Evaluate normalises it; it starts at all zeros
    // so that only samples count.
    std::vector<Quaternion> rotation;
    std::vector<float> rotationWeight;
    std::vector<Vector3> position;
    std::vector<float> positionWeight;
    void reset(size_t n) {
        rotation.assign(n, Quaternion{0, 0, 0, 0});
        rotationWeight.assign(n, 0);
        position.assign(n, Vector3{});
        positionWeight.assign(n, 0);
    }
};

// The playback state of one layer, at the same index as its definition in the controller.
struct LayerRun {
    float weight = 1;
    int state = 0;
    float time = 0;
    int previous = -1;  // the state faded out of, while a transition runs
    float previousTime = 0;
    float fade = 0, fadeLength = 0;
};

// A world-space target for the end of a limb. It lasts from frame to frame until it is set again;
// weight 0 leaves the limb as animated.
struct Goal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0, rotationWeight = 0;
};

// Depth first, starting with the object itself; the first match wins, so a second bone of the same
// name is not reached.
Transform* findByName(Transform& under, const std::string& name) {
    if (under.gameObject().name() == name) return &under;
    for (Transform* child : under.children())
        if (Transform* t = findByName(*child, name)) return t;
    return nullptr;
}

struct Limb {
    Transform *upper = nullptr, *lower = nullptr, *end = nullptr;
    bool complete() const { return upper && lower && end; }
};

Limb findLimb(Transform& root, const std::string& upper, const std::string& lower, const std::string& end) {
    return {findByName(root, upper), findByName(root, lower), findByName(root, end)};
}
}  // namespace

// All that a loaded controller needs. A null state_ means that none is loaded, and the public
// methods then do nothing or return an empty value.
struct Animator::State {
    std::string file;
    anim::Controller controller;
    std::vector<Bone> bones;
    std::vector<std::vector<int>> clipBones;  // per clip, per curve: the bone index
    std::vector<LayerRun> layers;
    LayerPose scratch;
    std::vector<Quaternion> rotation;  // the combined pose, as turns on the bind pose
    std::vector<Vector3> position;
    Goal goals[4];  // by AvatarIKGoal
    Vector3 lookAt;
    float lookAtWeight = 0;
    Limb limbs[4];
    Transform* head = nullptr;
    Transform* chest = nullptr;
    std::set<std::string> reported;  // names already logged, so a bad call logs once

    // The key includes the kind of call, so a float and a bool fault under one name are logged
    // separately.
    void reportOnce(const std::string& key, const std::string& message) {
        if (reported.insert(key).second) Log::Error(kTag, file + ": " + message);
    }
};

namespace {
std::optional<std::string> readAsset(const std::string& path) { return Resources::ReadText(path); }

// Adds `weight` of a clip at `time` into the layer pose.
void accumulate(const anim::Clip& clip, const std::vector<int>& bones, float time, float weight, LayerPose& pose) {
    const float t = clip.LocalTime(time);
    for (size_t c = 0; c < clip.bones.size(); ++c) {
        const anim::BoneCurve& curve = clip.bones[c];
        const int b = bones[c];
        if (!curve.rotations.empty()) {
            Quaternion q = curve.SampleRotation(t);
            // Keep every sample on one side of the sphere, so that the weighted sum is a blend.
            if (Quaternion::Dot(q, Quaternion::identity()) < 0) q = {-q.x, -q.y, -q.z, -q.w};
            Quaternion& sum = pose.rotation[b];
            sum = {sum.x + q.x * weight, sum.y + q.y * weight, sum.z + q.z * weight, sum.w + q.w * weight};
            // The sum of weights tells Evaluate how much of this bone the layer covers.
            pose.rotationWeight[b] += weight;
        }
        if (!curve.positions.empty()) {
            pose.position[b] += curve.SamplePosition(t) * weight;
            pose.positionWeight[b] += weight;
        }
    }
}
}  // namespace

Animator::~Animator() { anim::UnregisterAnimator(*this); }

// Builds the state in a local and stores it only at the end, so a failure on the way leaves the
// animator without a controller instead of half bound. Registering comes first; an animator
// without state is still visited, but Evaluate returns at once.
void Animator::Awake() {
    anim::RegisterAnimator(*this);
    state_.reset();
    if (controller.empty()) return;
    auto s = std::make_unique<State>();
    s->file = controller.path;
    auto text = Resources::ReadText(controller.path);
    if (!text) {
        Log::Error(kTag, controller.path + ": cannot read the controller; " + name() + " keeps its bind pose");
        return;
    }
    std::string error;
    auto parsed = anim::ParseController(*text, readAsset, error);
    if (!parsed) {
        Log::Error(kTag, controller.path + ": " + error + "; " + name() + " keeps its bind pose");
        return;
    }
    s->controller = std::move(*parsed);

    // Bind every bone the clips name, once; a missing one rejects the whole controller.
    std::map<std::string, int> byPath;
    for (const anim::Clip& clip : s->controller.clips) {
        std::vector<int> indices;
        for (const anim::BoneCurve& curve : clip.bones) {
            // Clips share one entry per path. If one clip names Hips and Chest and the next Chest
            // and Head, their index lists are {0, 1} and {1, 2}.
            auto [it, added] = byPath.try_emplace(curve.path, static_cast<int>(s->bones.size()));
            if (added) {
                Ref<Transform> bone = transform().Find(curve.path);
                if (!bone) {
                    Log::Error(kTag, controller.path + ": clip '" + clip.name + "' names bone '" + curve.path +
                                         "', which " + name() + " does not have; it keeps its bind pose");
                    return;
                }
                s->bones.push_back({bone.get(), bone->localRotation(), bone->localPosition()});
            }
            indices.push_back(it->second);
        }
        s->clipBones.push_back(std::move(indices));
    }
    for (const anim::Layer& l : s->controller.layers) s->layers.push_back({l.weight, l.defaultState});
    // Limb, head and chest bones are optional, unlike clip bones: one that is not found only turns
    // off its own solver.
    s->limbs[int(AvatarIKGoal::LeftHand)] = findLimb(transform(), "lArm", "lForearm", "lHand");
    s->limbs[int(AvatarIKGoal::RightHand)] = findLimb(transform(), "rArm", "rForearm", "rHand");
    s->limbs[int(AvatarIKGoal::LeftFoot)] = findLimb(transform(), "lUpperLeg", "lLeg", "lFoot");
    s->limbs[int(AvatarIKGoal::RightFoot)] = findLimb(transform(), "rUpperLeg", "rLeg", "rFoot");
    s->head = findByName(transform(), "Head");
    s->chest = findByName(transform(), "Chest");
    // IK and look-at start each frame from the animated pose, not from last frame's result.
    std::vector<Transform*> solved = {s->head, s->chest};
    for (const Limb& l : s->limbs) solved.insert(solved.end(), {l.upper, l.lower, l.end});
    // Solver bones that no clip moves are added with their bind pose, so Evaluate resets them too;
    // otherwise each frame's look-at turn would add to the last one.
    for (Transform* t : solved) {
        bool bound = std::any_of(s->bones.begin(), s->bones.end(), [&](const Bone& b) { return b.transform == t; });
        if (t && !bound) s->bones.push_back({t, t->localRotation(), t->localPosition()});
    }
    state_ = std::move(s);
}

bool Animator::isValid() const { return state_ != nullptr; }

bool Animator::HasParameter(const std::string& name) const {
    return state_ && state_->controller.parameters.count(name) > 0;
}

// An unknown name, or one that belongs to a bool, is logged once and changes nothing.
void Animator::SetFloat(const std::string& name, float value) {
    if (!state_) return;
    auto it = state_->controller.parameters.find(name);
    if (it == state_->controller.parameters.end() || it->second.isBool) {
        state_->reportOnce("float " + name, "no float parameter '" + name + "'");
        return;
    }
    it->second.floatValue = value;
}

// Unlike the setters, the getters log nothing about an unknown name.
float Animator::GetFloat(const std::string& name) const {
    if (!state_) return 0;
    auto it = state_->controller.parameters.find(name);
    return it == state_->controller.parameters.end() ? 0 : it->second.floatValue;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!state_) return;
    auto it = state_->controller.parameters.find(name);
    if (it == state_->controller.parameters.end() || !it->second.isBool) {
        state_->reportOnce("bool " + name, "no bool parameter '" + name + "'");
        return;
    }
    it->second.boolValue = value;
}

bool Animator::GetBool(const std::string& name) const {
    if (!state_) return false;
    auto it = state_->controller.parameters.find(name);
    return it != state_->controller.parameters.end() && it->second.boolValue;
}

int Animator::layerCount() const { return state_ ? static_cast<int>(state_->layers.size()) : 0; }

// A weight for layer 0 is stored, but Evaluate plays that layer in full.
void Animator::SetLayerWeight(int layer, float weight) {
    if (!state_) return;
    if (layer < 0 || layer >= layerCount()) {
        state_->reportOnce("layer " + std::to_string(layer), "no layer " + std::to_string(layer));
        return;
    }
    state_->layers[layer].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (!state_ || layer < 0 || layer >= layerCount()) return 0;
    return state_->layers[layer].weight;
}

// During a transition this is already the state being faded in.
std::string Animator::GetCurrentStateName(int layer) const {
    if (!state_ || layer < 0 || layer >= layerCount()) return "";
    return state_->controller.layers[layer].states[state_->layers[layer].state].name;
}

// The IK and look-at setters only store values; Evaluate applies them after the callbacks, so a
// value set in OnAnimatorIK counts in the same frame.
void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 p) { if (state_) state_->goals[int(goal)].position = p; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion q) { if (state_) state_->goals[int(goal)].rotation = q; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float w) {
    if (state_) state_->goals[int(goal)].positionWeight = Mathf::Clamp01(w);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float w) {
    if (state_) state_->goals[int(goal)].rotationWeight = Mathf::Clamp01(w);
}
void Animator::SetLookAtPosition(Vector3 p) { if (state_) state_->lookAt = p; }
void Animator::SetLookAtWeight(float w) { if (state_) state_->lookAtWeight = Mathf::Clamp01(w); }

// Works in a strict order: blend the layers, write the bones, run the IK callbacks, then solve
// look-at and limbs on top of the written pose.
void Animator::Evaluate(float dt) {
    if (!state_) return;
    State& s = *state_;
    const size_t n = s.bones.size();
    // A negative playback speed counts as 0, so it pauses and does not play backwards.
    const float step = dt * std::max(0.0f, speed_);
    s.rotation.assign(n, Quaternion::identity());
    s.position.resize(n);
    for (size_t b = 0; b < n; ++b) s.position[b] = s.bones[b].bindPosition;

    for (size_t l = 0; l < s.layers.size(); ++l) {
        const anim::Layer& layer = s.controller.layers[l];
        LayerRun& run = s.layers[l];
        // The first transition in list order whose conditions hold is taken, at most one per layer
        // and frame. A negative from matches any state, and an empty condition list holds at once.
        for (const anim::Transition& t : layer.transitions) {
            if (t.to == run.state || (t.from >= 0 && t.from != run.state)) continue;
            bool holds = std::all_of(t.when.begin(), t.when.end(), [&](const anim::Condition& c) {
                return s.controller.parameters[c.parameter].boolValue == c.value;
            });
            if (!holds) continue;
            // A transition taken during a fade drops the state that was still fading out.
            run.previous = run.state;
            run.previousTime = run.time;
            run.state = t.to;
            run.time = 0;
            run.fade = 0;
            run.fadeLength = t.duration;
            break;
        }
        run.time += step * layer.states[run.state].speed;
        float share = 1;
        if (run.previous >= 0) {
            run.previousTime += step * layer.states[run.previous].speed;
            run.fade += step;
            // With a fade of 0.2 s, the new state has a share of 0.25 after 0.05 s and the old one
            // 0.75. A length of 0 switches at once and avoids the division.
            share = run.fadeLength > 0 ? Mathf::Clamp01(run.fade / run.fadeLength) : 1;
            if (share >= 1) run.previous = -1;
        }

        s.scratch.reset(n);
        auto addState = [&](int state, float time, float weight) {
            for (const anim::ClipWeight& cw : anim::BlendWeights(layer.states[state], s.controller.parameters))
                accumulate(s.controller.clips[cw.clip], s.clipBones[cw.clip], time, cw.weight * weight, s.scratch);
        };
        addState(run.state, run.time, share);
        if (run.previous >= 0) addState(run.previous, run.previousTime, 1 - share);

        const float layerWeight = l == 0 ? 1 : run.weight;
        for (size_t b = 0; b < n; ++b) {
            // Where the layer's clips are silent, the result of the layers below stays. A covered
            // weight of 0.5 under a layer weight of 0.5 turns the bone a quarter of the way to
            // this layer's pose.
            if (float w = s.scratch.rotationWeight[b]; w > 0) {
                const Quaternion pose = s.scratch.rotation[b].normalized();
                s.rotation[b] = Quaternion::Slerp(s.rotation[b], pose, layerWeight * std::min(1.0f, w));
            }
            // Dividing by the weight gives the average position, so a partly covered bone is not
            // pulled towards the origin.
            if (float w = s.scratch.positionWeight[b]; w > 0)
                s.position[b] = Vector3::Lerp(s.position[b], s.scratch.position[b] / w, layerWeight * std::min(1.0f, w));
        }
    }
    // Written before the callbacks, so that they and the solvers see this frame's pose.
    for (size_t b = 0; b < n; ++b) {
        s.bones[b].transform->setLocalRotation(s.bones[b].bindRotation * s.rotation[b]);
        s.bones[b].transform->setLocalPosition(s.position[b]);
    }

    // Each active behaviour on this object gets one call per layer; the animator itself is left
    // out.
    for (size_t l = 0; l < s.layers.size(); ++l)
        for (auto& c : gameObject().components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this && b->alive() && b->isActiveAndEnabled())
                guarded(b, "OnAnimatorIK", [&] { b->OnAnimatorIK(static_cast<int>(l)); });

    // The chest turns first because the head hangs below it and has to aim from where it ends up.
    // With a look-at weight of 0.5 the chest gets 0.15. The limbs follow last, since turning the
    // chest also moves the shoulders.
    if (s.chest) anim::LookAt(*s.chest, s.lookAt, s.lookAtWeight * kChestShareOfLook, kLookAtMaxDegrees);
    if (s.head) anim::LookAt(*s.head, s.lookAt, s.lookAtWeight, kLookAtMaxDegrees);
    for (int i = 0; i < 4; ++i) {
        const Limb& limb = s.limbs[i];
        const Goal& goal = s.goals[i];
        if (!limb.complete()) continue;
        anim::SolveTwoBone(*limb.upper, *limb.lower, *limb.end, goal.position, goal.positionWeight);
        // Comes after the limb is solved, because bending the upper bones turns the hand or foot
        // with them.
        if (goal.rotationWeight > 0)
            limb.end->setRotation(Quaternion::Slerp(limb.end->rotation(), goal.rotation, goal.rotationWeight));
    }
}

}  // namespace gorge
