#pragma once
// The live animators, for the animation module's once-per-frame pass.

#include <functional>

#include "platform/animation.h"

namespace gorge::anim {

void RegisterAnimator(Animator& animator);
void UnregisterAnimator(Animator& animator);
void ForEachAnimator(const std::function<void(Animator&)>& visit);

}  // namespace gorge::anim
