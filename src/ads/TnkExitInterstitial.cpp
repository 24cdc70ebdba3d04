#include "ads/TnkExitInterstitial.h"

#include "ads/AdInfo.h"
#include "platform/tnk.h"

namespace gorge {

void TnkExitInterstitial::Prepare() {
    loading_ = true;
    ready_ = false;
    Tnk::plugin().prepareInterstitialAd(AdInfo::tnk_pubid, "tnkHandlerInst");
}

bool TnkExitInterstitial::TryShow() {
    if (!ready_) {
        if (!loading_) Prepare();
        return false;
    }
    // A shown interstitial is used up.
    ready_ = false;
    Tnk::plugin().showInterstitialAd(AdInfo::tnk_pubid);
    return true;
}

void TnkExitInterstitial::OnLoaded() {
    loading_ = false;
    ready_ = true;
}

// Not prepared again at once: a network without ads would be asked every few frames.
void TnkExitInterstitial::OnFailed() {
    loading_ = false;
    ready_ = false;
}

void TnkExitInterstitial::OnClosed() { Prepare(); }

void TnkExitInterstitial::Reset() {
    ready_ = false;
    loading_ = false;
}

}  // namespace gorge
