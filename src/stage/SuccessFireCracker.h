#pragma once
// The goal: times the stage, and when anything enters its trigger marks the stage won, sets off
// the fireworks one step every `term` seconds and then opens the result popup in its success form.
//
// Scene author: put it on the goal object with a trigger collider. With N entries in
// `leftFirecrackers`, `rightFirecrackers` needs N too; a tier-2 or tier-3 list of two or more
// entries needs N on both sides, and its last entry never lights. Needs "mobileControls/
// PopupPanelWrapper" (see ResultPopup.h), "TxtElapsedTime" and a SoundManagerScript.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/physics.h"

namespace gorge {

class SuccessFireCracker : public Behaviour {
public:
    std::vector<Ref<ParticleSystem>> leftFirecrackers, leftFirecrackers2, leftFirecrackers3;
    std::vector<Ref<ParticleSystem>> rightFirecrackers, rightFirecrackers2, rightFirecrackers3;
    float term = 0;  // seconds between two firework steps
    Ref<GameObject> panelWrapper;
    float stage_elapsedtime = 0;  // seconds of unpaused play
    bool SUCCESS = false;
    std::string elapsedhhmmss;
    float elapsed_time = 0;  // seconds since success or the last firework step
    std::int32_t run_index = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    void setSuccess();
    // Unlocks the next stage when the stage won is the highest unlocked one. Uses no state, so the
    // ad flow may call it on any goal.
    void enable_nextstage();

    // "hh:mm:ss" of the stage time, to the nearest millisecond; whole days are dropped.
    static std::string FormatStageTime(float seconds);

private:
    void fireworkStep(std::int32_t step);
};

}  // namespace gorge
