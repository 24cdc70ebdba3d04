// The animation module in the frame (order 40): after Update and the routines, every active
// animator poses its bones and runs its IK pass.

#include <algorithm>
#include <vector>

#include "engine/animation/AnimatorRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "platform/time.h"

namespace gorge {

namespace {
std::vector<Animator*>& animators() {
    static std::vector<Animator*> list;
    return list;
}

class AnimationModule final : public EngineModule {
public:
    const char* moduleName() const override { return "Animation"; }
    void afterUpdate() override {
        const float dt = Time::deltaTime();
        anim::ForEachAnimator([&](Animator& a) {
            if (a.alive() && a.isActiveAndEnabled()) guarded(&a, "Evaluate", [&] { a.Evaluate(dt); });
        });
    }
};

const bool registered = registerModuleFactory(40, "animation", [](const RuntimeOptions&) {
    return std::unique_ptr<EngineModule>(new AnimationModule());
});
}  // namespace

namespace anim {
void RegisterAnimator(Animator& a) {
    auto& list = animators();
    if (std::find(list.begin(), list.end(), &a) == list.end()) list.push_back(&a);
}
void UnregisterAnimator(Animator& a) { std::erase(animators(), &a); }
void ForEachAnimator(const std::function<void(Animator&)>& visit) {
    // A copy: an IK callback may create or destroy animators.
    const std::vector<Animator*> list = animators();
    for (Animator* a : list)
        if (std::find(animators().begin(), animators().end(), a) != animators().end()) visit(*a);
}
}  // namespace anim

}  // namespace gorge
