/*
 * Start looks at the remote settings as they stand at that moment, initialises the network if
 * either ad slot names it, and starts the banner routine, which polls every half second until the
 * placement is ready. The rewarded video takes its own path: showRewardAds hands the network a
 * callback, and HandleShowResult decides from the result whether the player moves on.
 */
#include "ads/UnityAdMgr.h"

#include "ads/AdInfo.h"
#include "ads/NextStageReward.h"
#include "ads/RemoteSetter.h"
#include "platform/system.h"

namespace gorge {

GORGE_COMPONENT(UnityAdMgr) {
    t.Method("showRewardAds", &UnityAdMgr::showRewardAds);
    t.Method("showBanner", &UnityAdMgr::showBanner);
}

UnityAdMgr::UnityAdMgr() : unityads_game_id(System::DeploymentSetting("video_ad_game_id").value_or("")) {}

void UnityAdMgr::Start() {
    VideoAds::Network& network = VideoAds::network();
    if (!is_unityad_init && AdInfo::next_ad_type == "unityad") {
        is_unityad_init = true;
        network.Initialize(unityads_game_id, false);
    }
    // When both slots name this network, the check above has already set the flag, so Initialize
    // still runs once.
    if (!is_unityad_init && RemoteSetter::banneradtype == "unityad") {
        is_unityad_init = true;
        network.Initialize(unityads_game_id, false);
    }
    if (RemoteSetter::banneradtype == "unityad") {
        Log::Debug("유니티 배너 요청");
        showBanner();
    }
}

void UnityAdMgr::showBanner() { StartCoroutine(ShowBannerWhenReady()); }

Routine UnityAdMgr::ShowBannerWhenReady() {
    VideoAds::Network& network = VideoAds::network();
    // Game time: the pause holds the tries too.
    while (!network.IsReady(placementId)) co_await WaitForSeconds{0.5f};
    network.SetBannerPosition(VideoAds::BannerPosition::TopCenter);
    network.ShowBanner(placementId);
}

void UnityAdMgr::showRewardAds() {
    VideoAds::Network& network = VideoAds::network();
    // With no video ready the call ends here without a result, so the player stays on this stage.
    if (!network.IsReady("rewardedVideo")) return;
    VideoAds::ShowOptions options;
    // The video can end after this stage is gone; then there is nothing left to move on from.
    options.resultCallback = [self = Ref<UnityAdMgr>(this)](VideoAds::ShowResult r) {
        if (self) self->HandleShowResult(r);
    };
    network.Show("rewardedVideo", std::move(options));
}

void UnityAdMgr::HandleShowResult(VideoAds::ShowResult result) {
    // Any result other than these two unlocks nothing.
    if (result == VideoAds::ShowResult::Finished) UnlockAndEnterNextStage();
    else if (result == VideoAds::ShowResult::Failed && RemoteSetter::next_fail_type == "pass") UnlockAndEnterNextStage();
}

}  // namespace gorge
