#include "app/sim/AutopilotRun.h"

#include "app/sim/AutopilotDriver.h"
#include "stage/PopupButtons.h"
#include "stage/SuccessFireCracker.h"

namespace gorge::sim {

void AutopilotRun::AfterFrame() {
    if (finished_) return;
    Ref<SuccessFireCracker> goal = GameObject::FindObjectOfType<SuccessFireCracker>();
    if (goal && goal->SUCCESS) {
        finished_ = true;
        stageTime_ = goal->stage_elapsedtime;
        return;
    }
    Ref<GameObject> scenario = GameObject::Find("gameScenario");
    if (!scenario) return;
    if (!scenario->GetComponent<AutopilotDriver>()) {
        // A fresh load: the popup has not hidden its buttons yet, so look at it from the next frame on.
        scenario->AddComponent<AutopilotDriver>().pilot = &pilot_;
        return;
    }
    Ref<GameObject> regame = GameObject::Find("mobileControls/PopupPanelWrapper/Popup_Panel/BTN_REGAME");
    if (regame && regame->activeInHierarchy()) {
        if (Ref<PopupButtons> buttons = GameObject::FindObjectOfType<PopupButtons>()) {
            ++regames_;
            buttons->Regame();
        }
    }
}

nlohmann::json AutopilotRun::Report() const {
    return {{"finished", finished_}, {"stageTime", finished_ ? stageTime_ : 0.0f}, {"restarts", pilot_.restarts() + regames_}};
}

}  // namespace gorge::sim
