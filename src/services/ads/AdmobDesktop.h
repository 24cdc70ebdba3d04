#pragma once
// The desktop stand-in for the AdMob client. Banners come up as a labelled top slot after the
// configured time; native ads "load" after a delay with generated pictures and texts that say
// they are stand-ins; rewarded ads load, show a full-screen placeholder video with a countdown
// and report opening, reward and close, or fail as configured (section "admob").

#include "platform/admob.h"
#include "services/ads/StandInConfig.h"

namespace gorge::AdMob {

class AdmobDesktop final : public Client {
public:
    explicit AdmobDesktop(ads::RewardedStandIn settings) : settings_(settings) {}

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<AdLoader> CreateAdLoader(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    bool initialized() const { return initialized_; }

private:
    ads::RewardedStandIn settings_;
    bool initialized_ = false;
};

}  // namespace gorge::AdMob
