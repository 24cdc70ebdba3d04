/*
 * Drives a stage's popup with the back key, the goal and the popup's buttons, and watches its
 * form, the time scale and a static pause flag. Pausing stops time and sets the flag, and closing
 * undoes both. The flag and the stored progress outlive a scene load, which decides what the first
 * key press after a restart does and which stage comes next. The last tests load stages that lack
 * objects and expect a logged error while play goes on.
 */
#include "stage/MenuSetter.h"
#include "stage/PopupButtons.h"
#include "stage/SuccessFireCracker.h"
#include "store/PropertyDao.h"
#include "support/PopupStage.h"

namespace gorge {
namespace {

using ResultPopupTest = test::PopupStage;

TEST_F(ResultPopupTest, TheStageStartsWithThePopupHidden) {
    EXPECT_FALSE(popupOpen());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ResultPopupTest, TheBackKeyPausesOnReleaseAndResumesOnTheNextRelease) {
    key("Escape", true);
    runFrames(1);
    EXPECT_FALSE(popupOpen()) << "the press alone does nothing";
    key("Escape", false);
    runFrames(1);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(form(), "R");
    // Time stands still during a pause, but frames still run, which is how the next key release
    // can be noticed.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(ButtonControl::is_esc_popup_open);

    pressBack();
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ButtonControl::is_esc_popup_open);
}

TEST_F(ResultPopupTest, TheBackKeyTurnsTheSuccessPopupIntoThePauseAndThenClosesIt) {
    auto& goal = component<SuccessFireCracker>("goal");
    goal.leftFirecrackers.clear();  // no fireworks: the popup opens one term after success
    goal.setSuccess();
    runSeconds(1.1f);
    ASSERT_TRUE(popupOpen());
    EXPECT_EQ(form(), "NT");

    // The first press does not close the success popup: it changes the form from "NT" to "R" and
    // stops time. Only the second press closes it and lets time run again.
    pressBack();
    EXPECT_EQ(form(), "R");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    pressBack();
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(goal.SUCCESS) << "the stage stays won";
}

TEST_F(ResultPopupTest, APauseCarriesOverARestartSoTheFirstBackPressThereOnlyClosesIt) {
    pressBack();
    component<PopupButtons>("mobileControls").Regame();
    runFrames(2);  // the load happens at the end of the frame
    EXPECT_FALSE(popupOpen());
    // The new scene's popup is hidden while the static flag still says that a pause is open. The
    // next back press therefore takes the closing path and restores the time scale, and the one
    // after it opens the popup.
    EXPECT_TRUE(ButtonControl::is_esc_popup_open);

    pressBack();
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    pressBack();
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(form(), "R");
}

struct NextStageCase {
    const char* name;
    const char* currStage;  // nullptr: not stored
    const char* lastStage;
    const char* expectedScene;  // nullptr: nothing is loaded
};

class NextStage : public test::PopupStage, public ::testing::WithParamInterface<NextStageCase> {};

TEST_P(NextStage, LoadsTheNextStageOnlyWhenItIsUnlockedAndExists) {
    const NextStageCase& c = GetParam();
    auto& dao = PropertyDao::getInstance();
    if (c.currStage) dao.mergeInto("curr_stage", c.currStage);
    if (c.lastStage) dao.mergeInto("curr_last_stage", c.lastStage);
    // Read back through MenuSetter rather than taken from the case, because a fresh install has no
    // stored stage and a default applies.
    std::int32_t before = MenuSetter::getCurrStage();

    component<PopupButtons>("mobileControls").direct_goto_nextStage();
    runFrames(1);

    if (!c.expectedScene) {
        // A refused step must leave both the scene and the stored stage as they were; otherwise
        // progress would name a stage that was not loaded.
        EXPECT_EQ(SceneManager::activeSceneName(), kScene);
        EXPECT_EQ(MenuSetter::getCurrStage(), before);
        return;
    }
    EXPECT_EQ(MenuSetter::getCurrStage(), before + 1);
    // The stage may not be built yet; then its load is refused with an error naming it.
    bool named = SceneManager::activeSceneName() == c.expectedScene;
    // An error that contains the expected scene name counts as well, since it proves that the
    // right stage was asked for.
    for (const auto& e : errors()) named = named || e.find(c.expectedScene) != std::string::npos;
    EXPECT_TRUE(named) << "no load of " << c.expectedScene;
}

// The next stage is the current one plus 1, and it must not exceed the highest unlocked. Replaying
// stage 3 with 6 unlocked leads to stage 4, not 6; stage 2 with 2 unlocked stays put. Stage 13
// with 14 stored passes that check, but there is no further scene.
INSTANTIATE_TEST_SUITE_P(
    Progress, NextStage,
    ::testing::Values(NextStageCase{"Unlocked", "1", "2", "level8_slight_jump"},
                      NextStageCase{"EarlierStageReplayed", "3", "6", "level13_candidate"},
                      NextStageCase{"StillLocked", "2", "2", nullptr},
                      NextStageCase{"LastStage", "13", "14", nullptr},
                      NextStageCase{"FreshInstall", nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
    const char* name;
    const char* popupTree;  // the children of "mobileControls"
    bool withRecord;        // "gameScenario" present
    const char* missingPath;
};

class MissingObject : public test::PopupStage, public ::testing::WithParamInterface<MissingCase> {};

// The first use names what the stage lacks; the goal's clock shows that the stage runs on.
TEST_P(MissingObject, LogsThePathAtTheFirstUseAndTheStageRunsOn) {
    const MissingCase& c = GetParam();
    // The record carries its own trailing comma because it is pasted in front of the other
    // objects; left out, the list is still valid JSON.
    std::string record = c.withRecord ? R"({"name": "gameScenario", "components": [{"type": "controlHub"}]},)" : "";
    loadSceneText(R"({"objects": [)" + record + R"(
        {"name": "SoundManager", "components": [{"type": "SoundManagerScript"}]},
        {"name": "mobileControls", "components": [{"type": "ButtonControl"}], "children": [)" +
                  std::string(c.popupTree) + R"(]},
        {"name": "goal", "components": [{"type": "SuccessFireCracker"}]}
    ]})");
    runFrames(1);
    pressBack();
    ASSERT_FALSE(errors().empty());
    // The quotes are part of the search, since the popup's path is also the beginning of the
    // restart button's path. Without them, an error about the button would pass for one about the
    // popup.
    EXPECT_NE(errors().front().find("\"" + std::string(c.missingPath) + "\""), std::string::npos) << errors().front();
    pressBack();  // a pause that got as far as stopping time is closed again
    runSeconds(1);
    // The clock moves with game time, so it would stay near 0 if the failed pause had left time
    // stopped. The limit is a little under the second that was run.
    EXPECT_GT(component<SuccessFireCracker>("goal").stage_elapsedtime, 0.9f);
}

// Only BTN_REGAME is left out, so the error can name nothing else in this tree.
const char* const kPopupWithoutRegame = R"({"name": "PopupPanelWrapper", "children": [
    {"name": "Popup_Panel", "children": [{"name": "BTN_NEXT_STAGE"}]}, {"name": "TxtElapsedTimePanel"}]})";
const char* const kWholePopup = R"({"name": "PopupPanelWrapper", "children": [
    {"name": "Popup_Panel", "children": [{"name": "BTN_REGAME"}, {"name": "BTN_NEXT_STAGE"}]},
    {"name": "TxtElapsedTimePanel"}]})";

INSTANTIATE_TEST_SUITE_P(
    Stage, MissingObject,
    ::testing::Values(MissingCase{"NoPopup", "", true, "mobileControls/PopupPanelWrapper"},
                      MissingCase{"NoRestartButton", kPopupWithoutRegame, true,
                                  "mobileControls/PopupPanelWrapper/Popup_Panel/BTN_REGAME"},
                      MissingCase{"NoControlRecord", kWholePopup, false, "gameScenario"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultPopupTest, AMissingPopupIsLoggedOncePerComponentNotPerFrame) {
    loadSceneText(R"({"objects": [
        {"name": "gameScenario", "components": [{"type": "controlHub"}]},
        {"name": "mobileControls", "components": [{"type": "ButtonControl"}]},
        {"name": "water", "components": [{"type": "WaterBurstTrigger"}]}
    ]})");
    runSeconds(1);
    // Two components look for the absent popup, ButtonControl and WaterBurstTrigger, and each logs
    // it once. An error on every frame would give far more than two within this second.
    EXPECT_EQ(errors().size(), 2u);
}

}  // namespace
}  // namespace gorge
