#pragma once
// The stage-select menu, and the stage catalogue with the two progress properties. The catalogue
// is static, so that the stages and the result popup can use it without the menu scene.
//
// At start the menu builds its thirteen tiles ("ImageStage1".."ImageStage13", each with a lock
// overlay "LockImage1".."LockImage13") from the saved progress, hides its exit popup ("Menu" /
// "MainMenu" / "ExitPopupPanelWrapper") and runs the Tnk start-up step. The back key opens the
// exit popup and closes it again. Scene controls bind showExitAdPopup, hideExitAdPopup, ExitGame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace gorge {

class MenuSetter : public Behaviour {
public:
    static const std::int32_t total_stagecnt;
    // In play order; stage n is entry n - 1.
    static const std::vector<std::string> scene_names;

    // Throws std::out_of_range outside 1..total_stagecnt.
    static std::string getSceneName(std::int32_t stageno);
    static void setCurrStage(std::int32_t i);
    // The stored "curr_stage" / "curr_last_stage"; 0 when missing, blank, damaged or not a number.
    static std::int32_t getCurrStage();
    static std::int32_t getCurrLastStage();

    // Tile pictures of stages 1..13 ("stageimg/stage" + n); an empty entry has no picture.
    std::vector<AssetPath> stages;
    std::vector<AssetPath> stages_locked;
    Ref<GameObject> exitpanelWrapper;
    Ref<GameObject> AdMobPanel;
    Ref<GameObject> DirectAdPanel;

    void Start() override;
    void Update() override;
    void showExitAdPopup();
    void hideExitAdPopup();
    void ExitGame();

    // A picture resource by name ("stageimg/stage3"): its asset path, or empty when there is none.
    static AssetPath LoadPicture(const std::string& name);

private:
    void showExitPopup();

    static std::int32_t readStageProperty(const std::string& key);
};

}  // namespace gorge
