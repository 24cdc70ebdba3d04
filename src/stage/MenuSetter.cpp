/*
 * Turns the stored progress into open and locked stage tiles, and keeps the stage list and
 * progress values usable without a menu instance. Start reads the progress once, so the tiles keep
 * that state until the scene is loaded again. After that only the exit popup changes: Update
 * toggles it on the back key, and RemoteSetter::adtype decides whether an interstitial is tried
 * before it.
 */
#include "stage/MenuSetter.h"

#include <stdexcept>

#include "ads/AdmobMenu.h"
#include "ads/RemoteSetter.h"
#include "ads/TnkExitInterstitial.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "stage/ClickHandler.h"
#include "store/NumberText.h"
#include "store/PropertyDao.h"

namespace gorge {

GORGE_COMPONENT(MenuSetter) {
    t.Field("AdMobPanel", &MenuSetter::AdMobPanel);
    t.Field("DirectAdPanel", &MenuSetter::DirectAdPanel);
    t.Method("showExitAdPopup", &MenuSetter::showExitAdPopup);
    t.Method("hideExitAdPopup", &MenuSetter::hideExitAdPopup);
    t.Method("ExitGame", &MenuSetter::ExitGame);
}

// Must equal the number of entries in scene_names: getSceneName checks only against this count,
// and Start makes this many tiles and takes a scene name for each.
const std::int32_t MenuSetter::total_stagecnt = 13;

// The numbers inside the names are not stage numbers: stage 2 is "level8_slight_jump". Progress is
// stored as a stage number, so reordering entries changes which scene a saved number means.
const std::vector<std::string> MenuSetter::scene_names = {
    "level3_wind_road_candidate",
    "level8_slight_jump",
    "level7_slowjump_candidate",
    "level13_candidate",
    "level4_jump_jump_candidate",
    "level6_jump_candidate",
    "level9_plane_wind",
    "level5_jump_candidate",
    "level10_candidate",
    "level11_candidate",
    "level12_candidate",
    "wood_windingroad",
    "level2_wood_winding",
};

std::string MenuSetter::getSceneName(std::int32_t stageno) {
    // Checked before the subtraction below, so that 0, the reading of missing progress, throws
    // instead of wrapping to a huge index.
    if (stageno < 1 || stageno > total_stagecnt)
        throw std::out_of_range("stage " + std::to_string(stageno) + " is not in 1.." + std::to_string(total_stagecnt));
    return scene_names[static_cast<size_t>(stageno - 1)];
}

void MenuSetter::setCurrStage(std::int32_t i) { PropertyDao::getInstance().mergeInto("curr_stage", std::to_string(i)); }

std::int32_t MenuSetter::getCurrStage() { return readStageProperty("curr_stage"); }

std::int32_t MenuSetter::getCurrLastStage() { return readStageProperty("curr_last_stage"); }

std::int32_t MenuSetter::readStageProperty(const std::string& key) {
    auto property = PropertyDao::getInstance().selectValue(key);
    // The search also gives npos for an empty string, so empty and all-blank values both read as 0
    // without a warning.
    if (!property || property->value2.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return 0;
    auto stage = NumberText::parseInt(property->value2);
    if (!stage) {
        // Progress that cannot be read must not lock the menu: read it as a fresh start.
        Log::Warn("MenuSetter", "\"" + key + "\" holds '" + property->value2 + "', not a stage number; read as 0");
        return 0;
    }
    return *stage;
}

}  // namespace gorge

namespace gorge {

AssetPath MenuSetter::LoadPicture(const std::string& name) {
    std::string path = "textures/" + name + ".png";
    // The lookup comes first, so a missing picture gives an empty path and not one that leads
    // nowhere.
    return Resources::Find(path) ? AssetPath{path} : AssetPath{};
}

void MenuSetter::Start() {
    exitpanelWrapper = Ref<GameObject>(&GameObject::Find("Menu")->transform().Find("MainMenu")->Find("ExitPopupPanelWrapper")->gameObject());
    exitpanelWrapper->setActive(false);
    const std::int32_t L = getCurrLastStage();
    for (std::int32_t n = 1; n <= total_stagecnt; ++n) stages.push_back(LoadPicture("stageimg/stage" + std::to_string(n)));
    // The same pictures: only the overlay tells a locked tile from an open one.
    for (std::int32_t n = 1; n <= total_stagecnt; ++n) stages_locked.push_back(LoadPicture("stageimg/stage" + std::to_string(n)));

    std::vector<Ref<ClickHandler>> handlers;
    for (size_t i = 0; i < stages.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        Ref<GameObject> tile = GameObject::Find("ImageStage" + n);
        ClickHandler& handler = tile->AddComponent<ClickHandler>();
        handlers.emplace_back(&handler);
        // Index i is stage i + 1, so L = 3 opens indices 0 to 2, stages 1 to 3. The i == 0 test
        // keeps stage 1 open when nothing is stored and L is 0.
        if (i == 0 || static_cast<std::int32_t>(i) < L) {
            tile->GetComponent<Image>()->sprite = stages[i];
            handler.isLock = false;
            // Only open tiles touch their overlay; a locked tile shows whatever state the scene
            // gave it.
            GameObject::Find("LockImage" + n)->GetComponent<Image>()->setEnabled(false);
        } else {
            tile->GetComponent<Image>()->sprite = stages_locked[i];
            handler.isLock = true;
        }
    }
    for (size_t i = 0; i < stages.size(); ++i) {
        handlers[i]->scene_name = scene_names.at(i);
        handlers[i]->stageno = static_cast<std::int32_t>(i + 1);
    }
    Log::Debug("RemoteSetter.adtype:" + std::to_string(RemoteSetter::adtype));
    RemoteSetter::StartTnk();
}

void MenuSetter::Update() {
    if (!Input::GetBackKeyDown()) return;
    // The wrapper's own active flag is the only record of the popup being open, so the back key
    // and the bound buttons cannot disagree.
    if (exitpanelWrapper->activeSelf()) hideExitAdPopup();
    else showExitAdPopup();
}

void MenuSetter::showExitAdPopup() {
    if (RemoteSetter::adtype == 1) {
        showExitPopup();
    } else if (RemoteSetter::adtype == 2) {
        // The interstitial takes the popup's place; without one ready the player still gets the
        // popup, or there would be no way out of the menu.
        if (!TnkExitInterstitial::TryShow()) showExitPopup();
    }
}

void MenuSetter::showExitPopup() {
    // A missing directAdInfo, or any aduse other than exactly "yes", selects the AdMob panel. The
    // two calls below use opposite values, so one panel is on and the other off before the wrapper
    // is shown.
    const bool houseAd = AdmobMenu::directAdInfo && AdmobMenu::directAdInfo->aduse == "yes";
    AdMobPanel->setActive(!houseAd);
    DirectAdPanel->setActive(houseAd);
    exitpanelWrapper->setActive(true);
}

void MenuSetter::hideExitAdPopup() { exitpanelWrapper->setActive(false); }

void MenuSetter::ExitGame() { System::Quit(); }

}  // namespace gorge
