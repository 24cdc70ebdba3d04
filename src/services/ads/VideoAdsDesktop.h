#pragma once
// The desktop stand-in for the video-ad network (section "video_ads" of ad_standins.json): after
// initialisation the rewarded placement and the banner placement become ready after their set
// times; a shown video is a full-screen placeholder whose end, early close or configured failure
// is reported through the show's result callback.

#include <set>

#include "platform/object.h"
#include "platform/video_ads.h"
#include "services/ads/StandInConfig.h"

namespace gorge::VideoAds {

class VideoAdsDesktop final : public Network, public std::enable_shared_from_this<VideoAdsDesktop> {
public:
    explicit VideoAdsDesktop(ads::RewardedStandIn settings) : settings_(settings) {}
    ~VideoAdsDesktop() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, ShowOptions options) override;
    void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void ShowBanner(const std::string& placementId) override;

    int initializeCount() const { return initializeCount_; }

private:
    void makeReady(const std::string& placementId, double afterSeconds);
    ads::RewardedStandIn settings_;
    int initializeCount_ = 0;
    std::set<std::string> ready_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    Ref<GameObject> banner_;
};

}  // namespace gorge::VideoAds
