/*
 * Loads a stage's native ad and, if AdMob is chosen for the next stage, its rewarded ad. The
 * native ad's callback only stores the ad and raises nativeLoaded; the next Update fills the views
 * and shows the panel. ShowRewardAd waits in a routine for the rewarded ad, whose handlers then
 * decide whether the player moves on and load a replacement after closing.
 */
#include "ads/Admob.h"

#include "ads/AdInfo.h"
#include "ads/NativeAdFill.h"
#include "ads/NextStageReward.h"
#include "ads/RemoteSetter.h"
#include "stage/MenuSetter.h"

namespace gorge {

GORGE_COMPONENT(Admob) {
    t.Field("adNativePanel", &Admob::adNativePanel);
    t.Field("adIcon", &Admob::adIcon);
    t.Field("adChoices", &Admob::adChoices);
    t.Field("adHeadline", &Admob::adHeadline);
    t.Field("adCallToAction", &Admob::adCallToAction);
    t.Field("adAdvertiser", &Admob::adAdvertiser);
    t.Field("BodyImage", &Admob::BodyImage);
    t.Method("ShowRewardAd", &Admob::ShowRewardAd);
    t.Method("DestroyBannerAd", &Admob::DestroyBannerAd);
}

Admob::Admob() : reward_next_stage_adid(AdInfo::admob_next_stage_reward_id_android) {}

void Admob::Awake() { adNativePanel->setActive(false); }

void Admob::Start() {
    std::int32_t s = MenuSetter::getCurrStage();
    idBanner = AdInfo::MenuBanner_AdUnitId;
    idNative = AdInfo::getInstance().getStageNativeAdMobAdUnitId(s);
    // No failure handler: a native ad that does not come leaves the panel hidden.
    nativeLoader_ = AdMob::client().CreateAdLoader(idNative);
    nativeLoader_->onUnifiedNativeAdLoaded = [this](std::shared_ptr<AdMob::NativeAd> ad) { HandleOnUnifiedNativeAdLoaded(std::move(ad)); };
    nativeLoader_->LoadAd(AdMob::AdRequestBuilder().Build());
    // The choice is read once per stage scene, so a remote answer that comes later counts from the
    // next one. With another choice videoAd stays null and ShowRewardAd has nothing to show.
    if (AdInfo::next_ad_type == "admob") {
        videoAd = AdMob::client().CreateRewardedAd(reward_next_stage_adid);
        // Handlers are bound before LoadAd, so that even an immediate answer finds them.
        BindHandlers(*videoAd);
        videoAd->LoadAd(AdMob::AdRequestBuilder().Build());
    }
}

void Admob::HandleOnUnifiedNativeAdLoaded(std::shared_ptr<AdMob::NativeAd> ad) {
    adNative = std::move(ad);
    nativeLoaded = true;
}

void Admob::Update() {
    if (!nativeLoaded) return;
    // Lowered first, so each ad that arrives fills the panel once and not every frame.
    nativeLoaded = false;
    NativeAdViews views{adIcon, adChoices, BodyImage, adHeadline, adCallToAction, adAdvertiser};
    FillNativeAdTexts(*adNative, views);
    FillNativeAdImage(*adNative, views);
    adNativePanel->setActive(true);
}

void Admob::ShowRewardAd() { StartCoroutine(ShowWhenLoaded()); }

Routine Admob::ShowWhenLoaded() {
    // No time limit: the routine ends with the stage if the ad never loads.
    while (videoAd) {
        // videoAd is read again each frame, so a replacement stored by HandleOnAdClosed is the one
        // waited for.
        if (videoAd->IsLoaded()) {
            videoAd->Show();
            co_return;
        }
        co_await NextFrame{};
    }
}

void Admob::BindHandlers(AdMob::RewardedAd& ad) {
    ad.onAdLoaded = [this] { HandleOnAdLoaded(); };
    ad.onAdFailedToLoad = [this](const std::string& e) { HandleOnAdFailedToLoad(e); };
    ad.onAdFailedToShow = [this](const std::string& e) { HandleOnAdFailedToShow(e); };
    ad.onAdOpening = [this] { HandleOnAdOpening(); };
    ad.onAdClosed = [this] { HandleOnAdClosed(); };
    ad.onUserEarnedReward = [this](const AdMob::Reward& r) { HandleOnUserEarnedReward(r); };
}

std::shared_ptr<AdMob::RewardedAd> Admob::ReloadAd() {
    auto ad = AdMob::client().CreateRewardedAd(reward_next_stage_adid);
    BindHandlers(*ad);
    ad->LoadAd(AdMob::AdRequestBuilder().Build());
    return ad;
}

void Admob::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

void Admob::HandleOnAdFailedToShow(const std::string&) {
    // With "pass" an ad that cannot be shown does not hold the player back; with another value the
    // player stays on the result popup.
    if (RemoteSetter::next_fail_type == "pass") UnlockAndEnterNextStage();
}

// Runs whether or not the reward was earned, so it only prepares the next showing; unlocking
// belongs to HandleOnUserEarnedReward.
void Admob::HandleOnAdClosed() { videoAd = ReloadAd(); }

void Admob::HandleOnUserEarnedReward(const AdMob::Reward&) { UnlockAndEnterNextStage(); }

}  // namespace gorge
