#include "ads/NextStageReward.h"

#include "platform/engine.h"
#include "stage/PopupButtons.h"
#include "stage/SuccessFireCracker.h"

namespace gorge {

void UnlockAndEnterNextStage() {
    // Every stage scene carries both; a missing one throws, which the callback guard logs.
    GameObject::FindObjectOfType<SuccessFireCracker>()->enable_nextstage();
    GameObject::FindObjectOfType<PopupButtons>()->direct_goto_nextStage();
}

}  // namespace gorge
