// The stage-select menu: tiles from the saved progress, taps, the exit popup and the Tnk exit ad.

#include <gtest/gtest.h>

#include "ads/MenuWorld.h"

namespace gorge::test {
namespace {

// Reads a tile through two objects, the click handler on "ImageStage" and the picture on
// "LockImage" with the same number. The helpers use what Find returns without a check, so the menu
// must be open before they are called.
class Menu : public MenuWorld {
protected:
    GameObject& tile(int n) { return *GameObject::Find("ImageStage" + std::to_string(n)); }
    bool overlayShown(int n) { return GameObject::Find("LockImage" + std::to_string(n))->GetComponent<Image>()->enabled(); }
    // "U" for an open tile, "L" for a locked one, tiles 1..13 in order.
    std::string tileStates() {
        std::string s;
        for (int n = 1; n <= 13; ++n) {
            auto handler = tile(n).GetComponent<ClickHandler>();
            EXPECT_EQ(handler->isLock, overlayShown(n)) << "tile " << n << ": the overlay shows exactly on locked tiles";
            s += handler->isLock ? 'L' : 'U';
        }
        return s;
    }
};

struct TileCase {
    const char* name;
    const char* lastStage;  // nullptr: never stored
    const char* states;
};

class MenuTiles : public Menu, public ::testing::WithParamInterface<TileCase> {};

TEST_P(MenuTiles, UnlockStageOneAndEveryStageUpToTheHighestUnlocked) {
    // Progress is stored before the menu opens, because the tiles are set up from it at that
    // point.
    if (GetParam().lastStage) store().mergeInto("curr_last_stage", GetParam().lastStage);
    openMenu();
    EXPECT_EQ(tileStates(), GetParam().states);
    for (int n = 1; n <= 13; ++n) {
        auto handler = tile(n).GetComponent<ClickHandler>();
        // Tiles count from 1 and the scene list from 0, so tile 1 takes scene_names[0].
        EXPECT_EQ(handler->scene_name, MenuSetter::scene_names[n - 1]);
        EXPECT_EQ(handler->stageno, n);
        EXPECT_EQ(tile(n).GetComponent<Image>()->sprite.path, "textures/stageimg/stage" + std::to_string(n) + ".png");
    }
    EXPECT_FALSE(exitPopup().activeSelf());
}

// The stored number is the highest stage open: "3" gives three open tiles and ten locked ones.
// Missing or unreadable text still leaves stage 1 open, and "14", one past the last tile, opens
// all 13.
INSTANTIATE_TEST_SUITE_P(Progress, MenuTiles,
                         ::testing::Values(TileCase{"FreshInstall", nullptr, "ULLLLLLLLLLLL"}, TileCase{"One", "1", "ULLLLLLLLLLLL"},
                                           TileCase{"Three", "3", "UUULLLLLLLLLL"}, TileCase{"AllWon", "14", "UUUUUUUUUUUUU"},
                                           TileCase{"Damaged", "x", "ULLLLLLLLLLLL"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, TappingAnOpenTileStartsItsStageAndALockedOneDoesNothing) {
    store().mergeInto("curr_last_stage", "5");
    openMenu();
    tap(tile(6));
    EXPECT_EQ(saved("curr_stage"), "<none>");
    EXPECT_EQ(SceneManager::activeSceneName(), "menu");

    tap(tile(5));
    EXPECT_EQ(saved("curr_stage"), "5");
    runFrames(1);
    // Stage 5 loads a scene with "level4" in its name: the position in scene_names decides, not
    // the number in the name.
    EXPECT_EQ(SceneManager::activeSceneName(), "level4_jump_jump_candidate");
}

struct PopupCase {
    const char* name;
    int adtype;
    const char* aduse;  // nullptr: no house-ad record
    bool tnkReady;
    const char* shown;  // "popup admob", "popup house", "tnk", ""
};

class ExitPopup : public Menu, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(ExitPopup, ShowsThePanelOrTheInterstitialThatTheSettingsChoose) {
    const PopupCase& c = GetParam();
    openMenu();
    // These statics are set after the menu has opened, so that whatever opening it stored there
    // cannot replace the values of the case.
    AdmobMenu::directAdInfo.reset();
    if (c.aduse) {
        AdmobMenu::directAdInfo.emplace();
        AdmobMenu::directAdInfo->aduse = c.aduse;
    }
    RemoteSetter::adtype = c.adtype;
    if (c.tnkReady) TnkExitInterstitial::OnLoaded();
    // Opening the menu may already have made calls, and only those caused by showExitAdPopup()
    // should count.
    tnk->calls.clear();

    menu().showExitAdPopup();
    std::string shown;
    if (exitPopup().activeSelf()) shown = exitPanel("DirectAdPanel").activeSelf() ? "popup house" : "popup admob";
    // Checked after the popup, so the text stays empty when neither one appeared, as the case with
    // adtype 0 expects.
    if (tnk->count("showInterstitialAd and_gorgeleap_exit") == 1) shown = "tnk";
    EXPECT_EQ(shown, c.shown);
    if (exitPopup().activeSelf()) {
        // An open popup shows exactly one of its two panels, neither both nor none.
        EXPECT_NE(exitPanel("DirectAdPanel").activeSelf(), exitPanel("AdMobPanel").activeSelf());
    }

    // Hiding must also work when no popup was opened, as after the interstitial.
    menu().hideExitAdPopup();
    EXPECT_FALSE(exitPopup().activeSelf());
}

// With adtype 1 the house panel needs a record whose aduse is exactly "yes"; "Yes" or no record
// gives the other panel. With adtype 2 the interstitial is shown if one is loaded, otherwise the
// popup. With adtype 0 nothing appears, even with a record and a loaded ad.
INSTANTIATE_TEST_SUITE_P(
    Settings, ExitPopup,
    ::testing::Values(PopupCase{"HouseAdsWithoutARecord", 1, nullptr, false, "popup admob"},
                      PopupCase{"HouseAdsSwitchedOn", 1, "yes", false, "popup house"},
                      PopupCase{"HouseAdsInCapitalsCountAsOff", 1, "Yes", false, "popup admob"},
                      PopupCase{"TnkReady", 2, "yes", true, "tnk"},
                      PopupCase{"TnkNotReadyStillLetsThePlayerLeave", 2, nullptr, false, "popup admob"},
                      PopupCase{"NoExitAd", 0, "yes", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, TheTnkExitAdIsPreparedAfreshAfterEachCloseAndAfterAFailedLoad) {
    openMenu();  // adtype 2: the start-up step prepares the first one
    EXPECT_EQ(tnk->count("prepareInterstitialAd"), 1u);
    GameObject& handler = *GameObject::Find("tnkHandlerInst");
    // The load message marks the prepared ad as ready; without it the next call would open the
    // popup.
    handler.SendMessage("onLoadBinding", AdInfo::tnk_pubid);

    menu().showExitAdPopup();
    EXPECT_EQ(tnk->count("showInterstitialAd"), 1u);
    EXPECT_FALSE(exitPopup().activeSelf());
    // The close message carries the player's choice: "2" stays in the menu and prepares another
    // ad, while "0", further down, quits the game.
    handler.SendMessage("onCloseBinding", "2");  // back to the menu
    EXPECT_EQ(tnk->count("prepareInterstitialAd"), 2u) << "a fresh one after the close";
    EXPECT_EQ(host->quitCount, 0);

    // This is the failure of the ad prepared after the close. No new one is requested at once; the
    // next showExitAdPopup() does that.
    handler.SendMessage("onFailureBinding", "no fill");
    menu().showExitAdPopup();
    EXPECT_TRUE(exitPopup().activeSelf()) << "none ready: the popup instead";
    EXPECT_EQ(tnk->count("prepareInterstitialAd"), 3u) << "and a fresh one for the next time";
    // The third request is still unanswered, so asking again must not start a fourth.
    menu().showExitAdPopup();
    EXPECT_EQ(tnk->count("prepareInterstitialAd"), 3u) << "not while one is on its way";

    handler.SendMessage("onLoadBinding", AdInfo::tnk_pubid);
    menu().hideExitAdPopup();
    menu().showExitAdPopup();
    EXPECT_EQ(tnk->count("showInterstitialAd"), 2u);
    handler.SendMessage("onCloseBinding", "0");
    EXPECT_EQ(host->quitCount, 1);
}

TEST_F(Menu, ReturningToTheMenuKeepsOneTnkHandlerAndTheStartUpStepRunsOnce) {
    openMenu();
    openMenu();
    EXPECT_EQ(GameObject::FindObjectsOfType<MyTnkHandler>().size(), 1u);
    // The menu was opened twice but this was called once, so the start-up step belongs to the run
    // of the game and not to each visit.
    EXPECT_EQ(tnk->count("setCOPPA"), 1u);
    EXPECT_TRUE(debugLines.contains("RemoteSetter.adtype:2"));
}

TEST_F(Menu, TheBackKeyOpensAndClosesTheExitPopupAndQuitEndsTheGame) {
    RemoteSetter::adtype = 1;
    // The static and the stored value are both set, so they agree whichever one the menu reads
    // while opening.
    store().mergeInto("adtype", "1");
    openMenu();
    // Press and release each get a frame of their own, so the game sees the key go down and come
    // up.
    auto press = [&] {
        InputSystem::instance()->key("Escape", true);
        runFrames(1);
        InputSystem::instance()->key("Escape", false);
        runFrames(1);
    };
    press();
    EXPECT_TRUE(exitPopup().activeSelf());
    press();
    EXPECT_FALSE(exitPopup().activeSelf());
    press();
    // The third press has opened the popup again, which puts its quit button within reach of the
    // tap.
    tap(exitPanel("BTN_QUIT"));
    EXPECT_EQ(host->quitCount, 1);
}

}  // namespace
}  // namespace gorge::test
