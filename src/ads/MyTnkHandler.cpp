#include "ads/MyTnkHandler.h"

#include "ads/RemoteSetter.h"
#include "ads/TnkExitInterstitial.h"
#include "platform/system.h"
#include "platform/tnk.h"

namespace gorge {

GORGE_COMPONENT(MyTnkHandler) { t.Inherit<TnkPub::TnkEventHandler>(); }

void MyTnkHandler::onFailure(std::string error) {
    Log::Debug("##### TnkPub.Listener onFailure() onFailure = " + error);
    TnkExitInterstitial::OnFailed();
}

void MyTnkHandler::onLoad(std::string placementId) {
    Log::Debug("##### TnkPub.Listener onLoad() placementId = " + placementId);
    // The exit interstitial is the only placement prepared.
    TnkExitInterstitial::OnLoaded();
    if (RemoteSetter::banneradtype == "tnk") {
        Log::Debug("tnk 배너 요청");
        Tnk::plugin().showBannerAd("and_bike_top_banner", Tnk::BannerPosition::Top);
    }
}

void MyTnkHandler::onShow() { Log::Debug("##### TnkPub.Listener onShow() "); }

void MyTnkHandler::onClose(int type) {
    // Only a plain close ends the app; a click or the ad's exit choice returns to the menu.
    if (type == CLOSE_SIMPLE) System::Quit();
    else TnkExitInterstitial::OnClosed();
}

}  // namespace gorge
