#pragma once
// The game's Tnk handler: logs the events, brings up the Tnk top banner once a placement has
// loaded (when the remote settings choose Tnk for the banner), and quits the app when the exit
// interstitial is closed in the plain way.

#include "ads/TnkEventHandler.h"

namespace gorge {

class MyTnkHandler : public TnkPub::TnkEventHandler {
public:
    void onFailure(std::string error) override;
    void onLoad(std::string placementId) override;
    void onShow() override;
    void onClose(int type) override;
};

}  // namespace gorge
