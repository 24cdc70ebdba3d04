/*
 * After every frame this ends the run once the goal reports success, and otherwise makes sure that
 * the loaded stage has a driver and presses the popup's restart button when it shows. The pilot
 * outlives the drivers, which receive a pointer to it, so its state carries over from load to
 * load.
 */
#include "app/sim/AutopilotRun.h"

#include "app/sim/AutopilotDriver.h"

namespace gorge::sim {

void AutopilotRun::findStageObjects() {
    if (!goal_) goal_ = GameObject::FindObjectOfType<SuccessFireCracker>();
    if (!scenario_) scenario_ = GameObject::Find("gameScenario");
    if (!regame_) regame_ = GameObject::Find("mobileControls/PopupPanelWrapper/Popup_Panel/BTN_REGAME");
    if (!buttons_) buttons_ = GameObject::FindObjectOfType<PopupButtons>();
}

void AutopilotRun::AfterFrame() {
    if (finished_) return;
    findStageObjects();
    if (goal_ && goal_->SUCCESS) {
        finished_ = true;
        stageTime_ = goal_->stage_elapsedtime;
        return;
    }
    if (!scenario_) return;
    if (!scenario_->GetComponent<AutopilotDriver>()) {
        // A fresh load: the popup has not hidden its buttons yet, so look at it from the next frame on.
        scenario_->AddComponent<AutopilotDriver>().pilot = &pilot_;
        return;
    }
    if (regame_ && regame_->activeInHierarchy() && buttons_) {
        ++regames_;
        buttons_->Regame();
    }
}

nlohmann::json AutopilotRun::Report() const {
    // Restarts the pilot asked for and those pressed in the popup are counted apart and added
    // here.
    return {{"finished", finished_}, {"stageTime", finished_ ? stageTime_ : 0.0f}, {"restarts", pilot_.restarts() + regames_}};
}

}  // namespace gorge::sim
