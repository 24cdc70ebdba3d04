#pragma once
// A stand-alone AdMob native ad view for any interface object that holds the six views: it loads
// one ad for the exit-popup unit when it starts and fills the views as soon as the ad arrives. It
// shows and hides nothing; a failed load only clears the headline.

#include <memory>

#include "platform/admob.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class AdmobImgBody : public Behaviour {
public:
    std::shared_ptr<AdMob::NativeAd> adNative;
    Ref<GameObject> adNativePanel;  // declared for the scene author; never touched
    Ref<RawImage> adIcon;
    Ref<RawImage> BodyImage;
    Ref<RawImage> adChoices;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;

    void Start() override { Requestnative(); }

private:
    void Requestnative();
    AdMob::AdRequest AdRequestBuild() const { return AdMob::AdRequestBuilder().Build(); }
    void HandleOnUnifiedNativeAdLoaded(std::shared_ptr<AdMob::NativeAd> ad);
    void HandleNativeAdFailedToLoad(const std::string& error);
    void DisplayAd();

    std::shared_ptr<AdMob::AdLoader> loader_;
};

}  // namespace gorge
