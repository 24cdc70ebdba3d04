/*
 * Passes each foot target to the animator at full weight, through the Animator that Start looked
 * up.
 */
#include "bike/RiderFeet.h"

namespace gorge {

GORGE_COMPONENT(RiderFeet) {
    t.Field("leftFootTarget", &RiderFeet::leftFootTarget);
    t.Field("rightFootTarget", &RiderFeet::rightFootTarget);
}

void RiderFeet::OnAnimatorIK(int) {
    for (auto [goal, target] : {std::pair{AvatarIKGoal::LeftFoot, leftFootTarget}, std::pair{AvatarIKGoal::RightFoot, rightFootTarget}}) {
        // A foot without a target gets no goal and stays as animated.
        if (!target) continue;
        animator_->SetIKPositionWeight(goal, 1);
        animator_->SetIKRotationWeight(goal, 1);
        animator_->SetIKPosition(goal, target->position());
        animator_->SetIKRotation(goal, target->rotation());
    }
}

}  // namespace gorge
