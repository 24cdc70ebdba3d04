/*
 * Poses a creature's parts from one running phase and two blend weights. Start records each part's
 * rest rotation, and Update turns the parts relative to it once Play has been called. Scripts only
 * change the bools; Update eases the weights towards them, and the weights set the pace and the
 * size of the motion.
 */
#include "level/CreatureAnimator.h"

#include <cmath>

#include "platform/time.h"

namespace gorge {

void CreatureAnimator::Start() {
    // Parts the model lacks get no rest entry, and pose then skips them.
    for (const char* part : {"leg_fl", "leg_fr", "leg_bl", "leg_br", "head", "tail", "jaw", "body"})
        if (Ref<Transform> t = transform().Find(part)) rest_[part] = t->localRotation();
    // The "walk" style starts in any case, so playAutomatically only matters for other styles.
    if (playAutomatically || style == "walk") Play();
}

void CreatureAnimator::SetBool(const std::string& parameter, bool value) { bools_[parameter] = value; }

// A parameter that was never set reads as false and is not added to the map.
bool CreatureAnimator::GetBool(const std::string& parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void CreatureAnimator::Play() { playing_ = true; }

// The turn is applied to the stored rest rotation, not the current one, so calls do not add up
// over frames.
void CreatureAnimator::pose(const std::string& part, Vector3 euler) {
    auto rest = rest_.find(part);
    if (rest == rest_.end()) return;
    if (Ref<Transform> t = transform().Find(part)) t->setLocalRotation(rest->second * Quaternion::Euler(euler));
}

void CreatureAnimator::Update() {
    if (!playing_) return;
    float dt = Time::deltaTime();
    // Blend between poses over about a fifth of a second, so that a switch never snaps.
    float blend = std::min(1.0f, dt * 5);
    // Each frame closes a share of the remaining gap: 0.1 of it at dt = 0.02. The cap at 1 keeps a
    // long frame from overshooting.
    runBlend_ += ((GetBool("isRun") ? 1.0f : 0.0f) - runBlend_) * blend;
    attackBlend_ += ((GetBool("isAttack") ? 1.0f : 0.0f) - attackBlend_) * blend;
    float rate = cycleRate * (1 + 1.5f * runBlend_);
    // The phase is accumulated, so a change of rate alters the pace without a jump in the pose.
    phase_ += dt * rate * 2 * 3.14159265f;
    float s = std::sin(phase_), c = std::cos(phase_);
    if (style == "swim") {
        pose("body", {0, 8 * s, 0});
        pose("tail", {0, 25 * c, 0});
        pose("head", {0, -5 * s, 0});
        return;
    }
    float stride = 4 + 36 * runBlend_;  // degrees of leg swing
    // Diagonal legs swing together and the other pair swings opposite, from 4 degrees at idle to
    // 40 at a full run.
    pose("leg_fl", {stride * s, 0, 0});
    pose("leg_br", {stride * s, 0, 0});
    pose("leg_fr", {-stride * s, 0, 0});
    pose("leg_bl", {-stride * s, 0, 0});
    float lunge = attackBlend_ * (0.5f + 0.5f * std::sin(phase_ * 2));
    // At full attack the lunge runs from 0 to 1, which swings the head from -10 to 10 degrees; the
    // idle nod fades out as the run blends in.
    pose("head", {-4 * s * (1 - runBlend_) + 20 * lunge - 10 * attackBlend_, 0, 0});
    pose("jaw", {35 * lunge, 0, 0});
    pose("tail", {0, (10 + 20 * runBlend_) * c, 0});
    pose("body", {2 * runBlend_ * std::sin(phase_ * 2), 0, 0});
}

GORGE_COMPONENT(CreatureAnimator) {
    t.Field("style", &CreatureAnimator::style);
    t.Field("cycleRate", &CreatureAnimator::cycleRate);
    t.Field("playAutomatically", &CreatureAnimator::playAutomatically);
}

}  // namespace gorge
