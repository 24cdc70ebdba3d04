/*
 * Requests one native ad and fills the views straight from the load callback, with no flag and no
 * Update step between. The ad is stored in adNative before DisplayAd reads it.
 */
#include "ads/AdmobImgBody.h"

#include "ads/AdInfo.h"
#include "ads/NativeAdFill.h"

namespace gorge {

GORGE_COMPONENT(AdmobImgBody) {
    t.Field("adNativePanel", &AdmobImgBody::adNativePanel);
    t.Field("adIcon", &AdmobImgBody::adIcon);
    t.Field("BodyImage", &AdmobImgBody::BodyImage);
    t.Field("adChoices", &AdmobImgBody::adChoices);
    t.Field("adHeadline", &AdmobImgBody::adHeadline);
    t.Field("adCallToAction", &AdmobImgBody::adCallToAction);
    t.Field("adAdvertiser", &AdmobImgBody::adAdvertiser);
}

void AdmobImgBody::Requestnative() {
    loader_ = AdMob::client().CreateAdLoader(AdInfo::ExitPopup_AdUnitId);
    loader_->onUnifiedNativeAdLoaded = [this](std::shared_ptr<AdMob::NativeAd> ad) { HandleOnUnifiedNativeAdLoaded(std::move(ad)); };
    loader_->onAdFailedToLoad = [this](const std::string& error) { HandleNativeAdFailedToLoad(error); };
    loader_->LoadAd(AdRequestBuild());
}

void AdmobImgBody::HandleOnUnifiedNativeAdLoaded(std::shared_ptr<AdMob::NativeAd> ad) {
    // The member keeps the ad alive, and with it the textures that the views show.
    adNative = std::move(ad);
    DisplayAd();
}

// The other views keep what the scene gave them.
void AdmobImgBody::HandleNativeAdFailedToLoad(const std::string&) { adHeadline->text = ""; }

void AdmobImgBody::DisplayAd() {
    NativeAdViews views{adIcon, adChoices, BodyImage, adHeadline, adCallToAction, adAdvertiser};
    // The image and text fills touch different views, so an ad without images still gets its
    // texts, icon and AdChoices logo.
    FillNativeAdImage(*adNative, views);
    FillNativeAdTexts(*adNative, views);
}

}  // namespace gorge
