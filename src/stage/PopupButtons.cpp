/*
 * Changes scenes for the result popup's buttons. The next-stage path works from the stored
 * progress and not from the running scene, so the unlock must be written before
 * direct_goto_nextStage is called.
 */
#include "stage/PopupButtons.h"

#include "ads/Admob.h"
#include "ads/AdInfo.h"
#include "ads/UnityAdMgr.h"
#include "stage/MenuSetter.h"

namespace gorge {

GORGE_COMPONENT(PopupButtons) {
    t.Field("thisscenename", &PopupButtons::thisscenename);
    t.Method("gotoMenu", &PopupButtons::gotoMenu);
    t.Method("Regame", &PopupButtons::Regame);
    t.Method("direct_goto_nextStage", &PopupButtons::direct_goto_nextStage);
    t.Method("goto_NextStage", &PopupButtons::goto_NextStage);
}

void PopupButtons::Start() { thisscenename = SceneManager::activeSceneName(); }

void PopupButtons::gotoMenu() { SceneManager::LoadScene("menu"); }

void PopupButtons::Regame() { SceneManager::LoadScene(thisscenename); }

void PopupButtons::direct_goto_nextStage() {
    std::int32_t current = MenuSetter::getCurrStage();
    std::int32_t lastUnlocked = MenuSetter::getCurrLastStage();
    // With 4 as both values nothing happens; with 4 and 5, stage 5 loads. Winning stage 13 can
    // store 14 as the last unlocked stage, so the second test is what stops a request for stage
    // 14.
    if (current >= lastUnlocked || current == MenuSetter::total_stagecnt) return;
    std::int32_t next = current + 1;
    std::string scene = MenuSetter::getSceneName(next);
    // Stored only after the name lookup, which can throw, so a failed lookup leaves the progress
    // as it was.
    MenuSetter::setCurrStage(next);
    SceneManager::LoadScene(scene);
}

void PopupButtons::goto_NextStage() {
    // Exact words: "UnityAd" or "Admob" go straight on, which does nothing while the stage is locked.
    if (AdInfo::next_ad_type == "unityad") {
        GameObject::FindObjectOfType<UnityAdMgr>()->showRewardAds();
    } else if (AdInfo::next_ad_type == "admob") {
        GameObject::FindObjectOfType<Admob>()->ShowRewardAd();
    } else {
        direct_goto_nextStage();
    }
}

}  // namespace gorge
