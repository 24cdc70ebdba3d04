#pragma once
// The Tnk ad network's plugin: a bridge to the network's SDK for banners and interstitials.
// It reports events as messages with one string argument to the handler object of the given
// name (GameObject::Find(name)->SendMessage(method, argument)), in a later frame:
//   onLoadBinding(placementId), onFailureBinding(error), onShowBinding(""), onClickBinding(""),
//   onCloseBinding(close type as decimal text: 0 closed, 1 closed by a click, 2 closed by its
//   exit choice), onVideoCompletedBinding("Y" or "N").
// On the desktop a stand-in shows labelled placeholders; a phone build puts the SDK bridge here.

#include <memory>
#include <string>

namespace gorge::Tnk {

enum class BannerPosition { Top = 0, Bottom = 1, Center = 2 };

class Plugin {
public:
    virtual ~Plugin() = default;
    virtual void setCOPPA(bool value) = 0;
    virtual void setGDPR(bool value) = 0;
    // Loads an interstitial for the placement; its events go to the handler object.
    virtual void prepareInterstitialAd(const std::string& placementId, const std::string& handlerName) = 0;
    virtual void prepareInterstitialAd(const std::string& placementId) = 0;
    virtual void showInterstitialAd(const std::string& placementId) = 0;
    virtual void showBannerAd(const std::string& placementId, BannerPosition position) = 0;
    virtual void showBannerAd(const std::string& placementId, BannerPosition position, const std::string& handlerName) = 0;
    virtual void removeBannerAd(const std::string& placementId) = 0;
};

// The one shared plugin object.
Plugin& plugin();
// Null puts the platform's own plugin back.
void setPlugin(std::shared_ptr<Plugin> plugin);

}  // namespace gorge::Tnk
