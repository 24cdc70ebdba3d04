#pragma once
// The ad component of every stage scene: an AdMob native ad in the stage's panel, with the unit
// chosen by stage number, and, when the remote settings put AdMob in front of the next stage, the
// rewarded ad that the next-stage button shows. AdMob itself is initialised by the menu.

#include <memory>
#include <string>

#include "platform/admob.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class Admob : public Behaviour {
public:
    Admob();

    std::shared_ptr<AdMob::NativeAd> adNative;
    bool nativeLoaded = false;
    std::string idNative;
    Ref<GameObject> adNativePanel;
    Ref<RawImage> adIcon;
    Ref<RawImage> adChoices;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;
    Ref<RawImage> BodyImage;
    std::shared_ptr<AdMob::RewardedAd> videoAd;
    std::string reward_next_stage_adid;
    // Declared with the menu's banner unit; this component never requests a banner.
    std::shared_ptr<AdMob::BannerView> bannerView;
    std::string idBanner;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { DestroyBannerAd(); }

    // Shows the rewarded ad as soon as it has loaded; returns at once.
    void ShowRewardAd();
    // A fresh rewarded ad for the same unit, with the handlers bound, loading.
    std::shared_ptr<AdMob::RewardedAd> ReloadAd();
    void DestroyBannerAd();

    void HandleOnAdLoaded() {}
    void HandleOnAdFailedToLoad(const std::string&) {}  // no retry: a waiting show keeps waiting
    void HandleOnAdFailedToShow(const std::string& error);
    void HandleOnAdOpening() {}
    void HandleOnAdClosed();
    void HandleOnUserEarnedReward(const AdMob::Reward& reward);

private:
    Routine ShowWhenLoaded();
    void HandleOnUnifiedNativeAdLoaded(std::shared_ptr<AdMob::NativeAd> ad);
    void BindHandlers(AdMob::RewardedAd& ad);

    std::shared_ptr<AdMob::AdLoader> nativeLoader_;
};

}  // namespace gorge
