/*
 * Copies a native ad's textures and texts into the views, then registers each view's game object
 * with the ad so that it knows which objects present it. The caller must keep the ad alive while
 * the views show it.
 */
#include "ads/NativeAdFill.h"

namespace gorge {

namespace {
// An ad without this texture clears the view with an empty path.
AssetPath assetOf(const std::shared_ptr<const Texture2D>& t) { return t ? t->asset() : AssetPath{}; }
}  // namespace

void FillNativeAdTexts(AdMob::NativeAd& ad, const NativeAdViews& v) {
    v.adIcon->texture = assetOf(ad.GetIconTexture());
    v.adChoices->texture = assetOf(ad.GetAdChoicesLogoTexture());
    v.adHeadline->text = ad.GetHeadlineText();
    v.adAdvertiser->text = ad.GetAdvertiserText();
    v.adCallToAction->text = ad.GetCallToActionText();
    ad.RegisterIconImageGameObject(v.adIcon->gameObject());
    ad.RegisterAdChoicesLogoGameObject(v.adChoices->gameObject());
    ad.RegisterHeadlineTextGameObject(v.adHeadline->gameObject());
    ad.RegisterCallToActionGameObject(v.adCallToAction->gameObject());
    ad.RegisterAdvertiserTextGameObject(v.adAdvertiser->gameObject());
}

void FillNativeAdImage(AdMob::NativeAd& ad, const NativeAdViews& v) {
    auto images = ad.GetImageTextures();
    // Returns before registering, so an empty BodyImage is not announced to the ad.
    if (images.empty()) return;
    v.BodyImage->texture = assetOf(images.front());
    ad.RegisterImageGameObjects({&v.BodyImage->gameObject()});
}

}  // namespace gorge
