// The ads of a stage: the native ad by stage, the rewarded ads in front of the next stage (AdMob
// and the video-ad network) and the next-stage button that chooses between them.

#include <gtest/gtest.h>

#include "ads/MenuWorld.h"
#include "platform/time.h"
#include "stage/PopupButtons.h"

namespace gorge::test {
namespace {

// The result-popup test stage with the two ad managers and a native ad panel.
std::string stageWithAds() {
    nlohmann::json scene = nlohmann::json::parse(*Resources::ReadText("scenes/tests/result_popup.json"));
    // Builds one leaf of the ad panel: a rectangle plus the component that the matching Admob
    // field refers to.
    auto view = [](const char* name, const char* type) {
        return nlohmann::json{{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", type}}}}};
    };
    // Admob's fields are given as object paths, so the names of the children below must match
    // them. Renaming a child means changing its path here too.
    scene["objects"].push_back({{"name", "StageAds"},
                                {"components",
                                 {{{"type", "Canvas"}},
                                  {{"type", "Admob"}, {"adNativePanel", "StageAds/Panel"}, {"adIcon", "StageAds/Panel/Icon"},
                                   {"adChoices", "StageAds/Panel/Choices"}, {"adHeadline", "StageAds/Panel/Headline"},
                                   {"adCallToAction", "StageAds/Panel/Action"}, {"adAdvertiser", "StageAds/Panel/Advertiser"},
                                   {"BodyImage", "StageAds/Panel/Body"}},
                                  {{"type", "UnityAdMgr"}}}},
                                {"children",
                                 {{{"name", "Panel"},
                                   {"children",
                                    {view("Icon", "RawImage"), view("Choices", "RawImage"), view("Body", "RawImage"),
                                     view("Headline", "Text"), view("Action", "Text"), view("Advertiser", "Text")}}}}}});
    return scene.dump();
}

class StageAds : public MenuWorld {
protected:
    // The time scale is process-wide and one test sets it to 0. Setting it on both sides keeps a
    // test that ends early from freezing the next one.
    StageAds() { Time::setTimeScale(1); }
    ~StageAds() override { Time::setTimeScale(1); }

    // A null argument leaves that key of the store as it is. The values are saved before the load
    // so that the components find them when they start.
    void startStage(const char* currStage, const char* lastStage) {
        if (currStage) store().mergeInto("curr_stage", currStage);
        if (lastStage) store().mergeInto("curr_last_stage", lastStage);
        loadSceneText(stageWithAds(), "tests/result_popup");
        runFrames(1);
    }
    Admob& ads() { return *GameObject::Find("StageAds")->GetComponent<Admob>(); }
    void nextStageButton() { GameObject::FindObjectOfType<PopupButtons>()->goto_NextStage(); }
    // Whether a load of the stage's scene was asked for (the stages may not be built yet).
    bool loadAsked(const std::string& scene) {
        // After one frame the request counts if the scene is active or if a logged error mentions
        // its name, so a stage that fails to load still proves that it was asked for.
        runFrames(1);
        bool named = SceneManager::activeSceneName() == scene;
        for (const auto& e : errors()) named = named || e.find(scene) != std::string::npos;
        return named;
    }
    size_t rewardedAdsMade() { return admob->count("CreateRewardedAd"); }
};

TEST_F(StageAds, TheNativeAdUnitFollowsTheStageAndTheAdShowsInTheFrameAfterItLoads) {
    struct Case {
        const char* stage;
        int unit;
    };
    // Stages count from 1 and the list from 0, so stage 5 uses entry 4. Stage 0 and an empty stage
    // both fall back to unit 1, which is entry 0.
    for (Case c : {Case{"5", 5}, Case{"0", 1}, Case{"", 1}}) {
        SCOPED_TRACE(c.stage);
        admob->calls.clear();
        startStage(c.stage, nullptr);
        EXPECT_EQ(admob->count("CreateAdLoader " + AdInfo::getInstance().nativeAdUnitIdListByStage[c.unit - 1]), 1u);
    }
    // The loader exists but has delivered nothing yet, so the panel must be hidden. The test then
    // plays the network's part and calls the load callback itself.
    EXPECT_FALSE(ads().adNativePanel->activeSelf());
    auto ad = std::make_shared<AdMob::ScriptedNativeAd>();
    ad->images = {Texture2D::Create(1, 1, {9, 9, 9, 255})};
    admob->lastLoader()->onUnifiedNativeAdLoaded(ad);
    runFrames(1);
    EXPECT_TRUE(ads().adNativePanel->activeSelf());
    EXPECT_EQ(ads().BodyImage->texture.path, ad->images[0]->name());
    EXPECT_EQ(ad->registered.back(), "images 1");
}

TEST_F(StageAds, TwoPressesBeforeTheRewardedAdLoadsBothShowItInTheFrameItLoads) {
    AdInfo::next_ad_type = "admob";
    // The ad is created when the scene starts, before any press, so next_ad_type has to be set
    // ahead of this call.
    startStage("2", "3");
    ASSERT_EQ(rewardedAdsMade(), 1u);
    nextStageButton();
    nextStageButton();
    runFrames(3);
    EXPECT_EQ(admob->count("Show"), 0u) << "nothing happens before the ad has loaded";
    // Each press left its own wait for the ad. Both waits see it loaded in the next frame, which
    // gives two Show calls and not one.
    admob->lastRewarded()->loaded = true;
    runFrames(1);
    EXPECT_EQ(admob->count("Show"), 2u);
}

TEST_F(StageAds, WithAnotherNetworkChosenAtStartNoRewardedAdIsMadeAndShowingDoesNothing) {
    AdInfo::next_ad_type = "unityad";
    startStage("2", "3");
    EXPECT_EQ(rewardedAdsMade(), 0u);
    // Asks for the ad directly, past the button's choice of network, to show that a request
    // without an ad stays without effect even after further frames.
    ads().ShowRewardAd();
    runFrames(2);
    EXPECT_EQ(admob->count("Show"), 0u);
}

// One event sent to a rewarded ad and the state expected after it. A null sceneLoaded means the
// player stays in the current stage.
struct RewardCase {
    const char* name;
    const char* stage;
    const char* lastStage;
    const char* event;        // "reward", "failed", "closed"
    const char* failType;     // RemoteSetter::next_fail_type
    const char* lastAfter;    // curr_last_stage afterwards
    const char* sceneLoaded;  // nullptr: none
};

class AdmobReward : public StageAds, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdmobReward, UnlocksAndEntersTheNextStageOnlyWhenItPaysOut) {
    const RewardCase& c = GetParam();
    AdInfo::next_ad_type = "admob";
    RemoteSetter::next_fail_type = c.failType;
    startStage(c.stage, c.lastStage);
    // The events are raised on the ad object itself, without a press or a Show, so just the
    // reactions to them are under test.
    auto ad = admob->lastRewarded();
    std::string event = c.event;
    if (event == "reward") ad->onUserEarnedReward(AdMob::Reward{"coins", 1});
    if (event == "failed") ad->onAdFailedToShow("no fill");
    if (event == "closed") ad->onAdClosed();
    EXPECT_EQ(saved("curr_last_stage"), c.lastAfter);
    if (c.sceneLoaded) {
        EXPECT_TRUE(loadAsked(c.sceneLoaded));
    } else {
        EXPECT_EQ(saved("curr_stage"), c.stage) << "no stage is entered";
    }
    // The reward and failure events leave the count at the one ad made at the start of the scene.
    EXPECT_EQ(rewardedAdsMade(), event == "closed" ? 2u : 1u) << "a close makes a fresh ad";
}

// With stage 2 as the last open one, a reward opens 3 and loads its scene. On stage 13 the reward
// still raises the saved value to 14, but no scene follows and curr_stage stays 13. A failure with
// pass acts like a reward, while an early close gives nothing even with pass.
INSTANTIATE_TEST_SUITE_P(
    Events, AdmobReward,
    ::testing::Values(RewardCase{"RewardEarned", "2", "2", "reward", "", "3", "level7_slowjump_candidate"},
                      RewardCase{"RewardOnTheLastStage", "13", "13", "reward", "", "14", nullptr},
                      RewardCase{"FailedToShowWithPass", "2", "2", "failed", "pass", "3", "level7_slowjump_candidate"},
                      RewardCase{"FailedToShowWithoutPass", "2", "2", "failed", "stay", "2", nullptr},
                      RewardCase{"ClosedEarly", "2", "2", "closed", "pass", "2", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct VideoCase {
    const char* name;
    VideoAds::ShowResult result;
    const char* failType;
    bool entered;
};

class VideoReward : public StageAds, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoReward, EntersTheNextStageWhenWatchedOrFailedWithPass) {
    const VideoCase& c = GetParam();
    AdInfo::next_ad_type = "unityad";
    RemoteSetter::next_fail_type = c.failType;
    startStage("4", "4");
    nextStageButton();
    // Setting up the network may already have recorded calls, so an empty list is not required;
    // the last call just must not begin with Show.
    EXPECT_TRUE(video->calls.empty() || video->calls.back().rfind("Show", 0) != 0) << "not ready: nothing is shown";
    // Marks the placement as ready, so the same press that had no effect above now shows the
    // video.
    video->ready.insert("rewardedVideo");
    nextStageButton();
    ASSERT_EQ(video->calls.back(), "Show rewardedVideo");
    // Reports the outcome in place of the network. From stage 4 a result that counts raises the
    // last open stage to 5 and asks for its scene; otherwise the value stays 4.
    video->lastCallback(c.result);
    EXPECT_EQ(saved("curr_last_stage"), c.entered ? "5" : "4");
    if (c.entered) {
        EXPECT_TRUE(loadAsked("level4_jump_jump_candidate"));
    }
}

// The pass setting helps with a failed video only: Skipped has it too and still does not enter the
// next stage.
INSTANTIATE_TEST_SUITE_P(Results, VideoReward,
                         ::testing::Values(VideoCase{"Finished", VideoAds::ShowResult::Finished, "", true},
                                           VideoCase{"FailedWithPass", VideoAds::ShowResult::Failed, "pass", true},
                                           VideoCase{"FailedWithoutPass", VideoAds::ShowResult::Failed, "", false},
                                           VideoCase{"Skipped", VideoAds::ShowResult::Skipped, "pass", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageAds, TheButtonGoesStraightOnForAnyOtherWordAndCaseMatters) {
    struct Case {
        const char* nextAd;
        const char* lastStage;
        bool entered;
    };
    // From stage 2 the button wants stage 3. With 3 as the last open stage it enters directly;
    // with 2 it stays, and no video is requested either. UnityAd and ADMOB are treated like none
    // because the words are compared exactly.
    for (Case c : {Case{"none", "3", true}, Case{"UnityAd", "2", false}, Case{"ADMOB", "3", true}}) {
        SCOPED_TRACE(c.nextAd);
        AdInfo::next_ad_type = c.nextAd;
        startStage("2", c.lastStage);
        // Drops what starting the scene recorded, so the check below sees only calls caused by the
        // press.
        video->calls.clear();
        admob->calls.clear();
        nextStageButton();
        EXPECT_TRUE(video->calls.empty());
        EXPECT_EQ(saved("curr_stage"), c.entered ? "3" : "2");
    }
}

struct InitCase {
    const char* name;
    const char* nextAd;
    const char* banner;
    bool bannerRoutine;
};

// Either setting alone is enough to initialise the network, but only the banner setting decides
// whether the banner routine runs.
class VideoNetworkStart : public StageAds, public ::testing::WithParamInterface<InitCase> {};

TEST_P(VideoNetworkStart, InitialisesOncePerProcessAndRunsTheBannerWhenChosen) {
    const InitCase& c = GetParam();
    AdInfo::next_ad_type = c.nextAd;
    RemoteSetter::banneradtype = c.banner;
    // The banner is ready before the first visit, so the few frames of each visit are enough for
    // the routine to show it.
    video->ready.insert("topbanner");
    // The second visit finds is_unityad_init already set. Two visits therefore give one Initialize
    // but two ShowBanner calls when the banner is chosen.
    for (int visit = 0; visit < 2; ++visit) {
        startStage("1", "1");
        runFrames(2);
    }
    EXPECT_EQ(std::count(video->calls.begin(), video->calls.end(), "Initialize 4918273"), 1);
    EXPECT_EQ(std::count(video->calls.begin(), video->calls.end(), "ShowBanner topbanner"), c.bannerRoutine ? 2 : 0)
        << "each scene with the component runs its own banner routine";
    EXPECT_EQ(debugLines.contains("유니티 배너 요청"), c.bannerRoutine);
}

INSTANTIATE_TEST_SUITE_P(Settings, VideoNetworkStart,
                         ::testing::Values(InitCase{"RewardedOnly", "unityad", "admob", false},
                                           InitCase{"Both", "unityad", "unityad", true},
                                           InitCase{"BannerOnly", "admob", "unityad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageAds, ThePauseHoldsTheBannerRoutine) {
    RemoteSetter::banneradtype = "unityad";
    startStage("1", "1");
    // The pause begins after the scene has started, so it is the running routine that has to stand
    // still.
    Time::setTimeScale(0);
    // With the banner ready, the pause is the only thing left that can hold it back during the two
    // seconds.
    video->ready.insert("topbanner");
    runSeconds(2);
    EXPECT_EQ(std::count(video->calls.begin(), video->calls.end(), "ShowBanner topbanner"), 0);
    Time::setTimeScale(1);
    // The routine's wait counts scaled time, so it moves on once the scale is 1 again, and 0.6
    // seconds is long enough for it to finish.
    runSeconds(0.6f);
    EXPECT_EQ(std::count(video->calls.begin(), video->calls.end(), "ShowBanner topbanner"), 1);
    EXPECT_EQ(std::count(video->calls.begin(), video->calls.end(), "SetBannerPosition top-centre"), 1);
}

}  // namespace
}  // namespace gorge::test
