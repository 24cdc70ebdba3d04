// The desktop ad stand-ins: their settings file, and that they answer like a network: later,
// on the main thread, only to live objects, and drawn as labelled slots.

#include <gtest/gtest.h>

#include "platform/object.h"
#include "services/ads/AdmobDesktop.h"
#include "services/ads/StandInConfig.h"
#include "services/ads/VideoAdsDesktop.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {
namespace {

TEST(AdStandInSettings, ADamagedFileGivesTheDefaultsAndOneWarning) {
    TempDataDir data;
    ads::RewardedStandIn defaults;
    // The text breaks off inside the object. Parsing still gives a file whose sections can be
    // read, and the damage is logged once.
    ads::RewardedStandIn damaged = ads::readRewardedStandIn(ads::StandInFile::Parse(R"({"admob": {"load_seconds": )").section("admob"));
    EXPECT_EQ(damaged.loadSeconds, defaults.loadSeconds);
    EXPECT_EQ(data.logged.size(), 1u);

    auto file = ads::StandInFile::Parse(R"({"admob": {"load_seconds": 2, "show_fails": true, "player": "close_early",
                                                      "video_seconds": "long"}})");
    ads::RewardedStandIn read = ads::readRewardedStandIn(file.section("admob"));
    EXPECT_EQ(read.loadSeconds, 2);
    EXPECT_TRUE(read.showFails);
    EXPECT_EQ(read.player, ads::StandInPlayer::CloseEarly);
    EXPECT_EQ(read.videoSeconds, defaults.videoSeconds) << "a member of the wrong kind keeps its default";
    // The file holds no video_ads section, so this read gives defaults. Neither this nor the
    // wrongly typed video_seconds adds a log line, which is why the count below is still 1.
    EXPECT_EQ(ads::readRewardedStandIn(file.section("video_ads")).loadSeconds, defaults.loadSeconds);
    EXPECT_EQ(data.logged.size(), 1u);
}

class AdStandIns : public HeadlessWorld {
protected:
    // Short times keep the runs brief. A load of 0.1 s is over within a run of 0.2 s, while a
    // video of 0.4 s is still showing 0.1 s after Show().
    ads::RewardedStandIn quick() {
        ads::RewardedStandIn s;
        s.loadSeconds = 0.1;
        s.videoSeconds = 0.4;
        s.bannerReadySeconds = 0.1;
        return s;
    }
    std::vector<std::string> events;
    // Each callback appends one entry, so comparing the whole vector checks the order of events
    // and also that nothing extra arrived. The lambdas capture the fixture and not the ad.
    void bind(AdMob::RewardedAd& ad) {
        ad.onAdLoaded = [this] { events.push_back("loaded"); };
        ad.onAdFailedToShow = [this](const std::string&) { events.push_back("failed to show"); };
        ad.onAdOpening = [this] { events.push_back("opening"); };
        ad.onUserEarnedReward = [this](const AdMob::Reward&) { events.push_back("reward"); };
        ad.onAdClosed = [this] { events.push_back("closed"); };
    }
};

TEST_F(AdStandIns, TheRewardedAdAnswersInLaterFramesAndOnlyWhileItLives) {
    struct Case {
        ads::StandInPlayer player;
        bool showFails;
        std::vector<std::string> events;
    };
    // The reward comes only when the video is watched to the end, and always before the closing
    // event. A failed show skips opening, reward and closed altogether.
    for (Case c : {Case{ads::StandInPlayer::Watch, false, {"loaded", "opening", "reward", "closed"}},
                   Case{ads::StandInPlayer::CloseEarly, false, {"loaded", "opening", "closed"}},
                   Case{ads::StandInPlayer::Watch, true, {"loaded", "failed to show"}}}) {
        SCOPED_TRACE(events.size());
        events.clear();
        auto settings = quick();
        settings.player = c.player;
        settings.showFails = c.showFails;
        AdMob::AdmobDesktop client(settings);
        // Declared after the client, so the ad is destroyed before the client at the end of each
        // round.
        auto ad = client.CreateRewardedAd("unit");
        bind(*ad);
        ad->LoadAd({});
        EXPECT_FALSE(ad->IsLoaded()) << "never in the calling frame";
        runSeconds(0.2f);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        runSeconds(0.1f);
        if (!c.showFails) {
            EXPECT_TRUE(GameObject::Find("Rewarded AdMob").valid()) << "the video is on screen";
        }
        // Together with the 0.1 s above this is 1.6 s, far beyond the 0.4 s video, so the closing
        // event and the removal of the slot must both have happened.
        runSeconds(1.5f);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(GameObject::Find("Rewarded AdMob").valid());
    }
    AdMob::AdmobDesktop client(quick());
    auto gone = client.CreateRewardedAd("unit");
    bind(*gone);
    gone->LoadAd({});
    // The ad is destroyed while its load is still pending. Clearing events then drops the last
    // round's entries, and 0.3 s passes the 0.1 s load time, so a callback that outlived the ad
    // would show up.
    gone.reset();
    events.clear();
    runSeconds(0.3f);
    EXPECT_TRUE(events.empty()) << "no event for an ad that is gone";
}

TEST_F(AdStandIns, TheBannerSlotComesUpAfterItsTimeAndGoesWhenDestroyed) {
    AdMob::AdmobDesktop client(quick());
    auto banner = client.CreateBannerView("unit", {450, 50}, AdMob::AdPosition::Top);
    banner->LoadAd({});
    EXPECT_FALSE(GameObject::Find("Banner AdMob banner").valid());
    runSeconds(0.2f);
    EXPECT_TRUE(GameObject::Find("Banner AdMob banner").valid());
    banner->Destroy();
    // The slot is only required to be gone after one more frame, not inside Destroy() itself.
    runFrames(1);
    EXPECT_FALSE(GameObject::Find("Banner AdMob banner").valid());
}

TEST_F(AdStandIns, TheVideoNetworkIsReadyAfterInitialisingAndReportsHowTheVideoEnded) {
    auto settings = quick();
    auto network = std::make_shared<VideoAds::VideoAdsDesktop>(settings);
    EXPECT_FALSE(network->IsReady("rewardedVideo"));
    network->Initialize("4918273", false);
    runSeconds(0.2f);
    ASSERT_TRUE(network->IsReady("rewardedVideo"));
    std::vector<VideoAds::ShowResult> results;
    network->Show("rewardedVideo", {[&](VideoAds::ShowResult r) { results.push_back(r); }});
    EXPECT_FALSE(network->IsReady("rewardedVideo")) << "a video is shown once";
    runSeconds(1.6f);
    // A placement that is not a video still gets its callback, with Failed, so a caller waiting
    // for a result is not left hanging. It comes second in results because the first video has
    // finished by now.
    network->Show("topbanner-not-a-video", {[&](VideoAds::ShowResult r) { results.push_back(r); }});
    runFrames(2);
    EXPECT_EQ(results, (std::vector<VideoAds::ShowResult>{VideoAds::ShowResult::Finished, VideoAds::ShowResult::Failed}));
}

}  // namespace
}  // namespace gorge::test
