#pragma once
// The video-ad network's component: its rewarded video in front of the next stage when the
// remote settings choose it, and its top-centre banner when they choose it for the banner. The
// network is initialised once per process, by the first instance that needs it.

#include <string>

#include "platform/engine.h"
#include "platform/video_ads.h"

namespace gorge {

class UnityAdMgr : public Behaviour {
public:
    UnityAdMgr();

    static inline bool is_unityad_init = false;

    void Start() override;
    void showRewardAds();
    // Starts the banner routine; scene controls may bind it.
    void showBanner();

private:
    void HandleShowResult(VideoAds::ShowResult result);
    Routine ShowBannerWhenReady();

    std::string unityads_game_id;  // the deployment's game id at the network
    std::string placementId = "topbanner";
};

}  // namespace gorge
