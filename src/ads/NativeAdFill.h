#pragma once
// Fills a native ad's views and registers them with the ad, the same way for the stage's panel,
// the menu's exit popup and the stand-alone view. The textures stay alive with the ad.

#include "platform/admob.h"
#include "platform/ui.h"

namespace gorge {

struct NativeAdViews {
    Ref<RawImage> adIcon;
    Ref<RawImage> adChoices;
    Ref<RawImage> BodyImage;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;
};

// Icon and AdChoices textures, then the headline, advertiser and call-to-action texts, then the
// five views registered in that order.
void FillNativeAdTexts(AdMob::NativeAd& ad, const NativeAdViews& views);
// The first image into BodyImage and registered as the ad's only image view; an ad without images
// leaves BodyImage as it is.
void FillNativeAdImage(AdMob::NativeAd& ad, const NativeAdViews& views);

}  // namespace gorge
