#pragma once
// The AdMob client: initialisation, a banner view, native ad loaders and rewarded ads.
//
// Every event arrives on the main thread, in a later frame than the call that caused it, and
// only while the object that raised it is alive: a component that keeps its loader or rewarded
// ad in a member hears nothing after it is gone. On the desktop a stand-in serves labelled
// placeholder ads (services/ads/, settings in assets/config/ad_standins.json); a phone build
// puts the SDK bridge behind the same interface.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/texture.h"

namespace gorge {
class GameObject;
}

namespace gorge::AdMob {

// Targeting options; the game sends none.
struct AdRequest {};
class AdRequestBuilder {
public:
    AdRequest Build() const { return {}; }
};

enum class AdPosition { Top, Bottom };
struct AdSize {
    int width = 320;  // density-independent pixels
    int height = 50;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen for good.
    virtual void Destroy() = 0;
};

// One loaded native ad: its assets, and the views the game shows them in (registered so that
// the network counts impressions and clicks on them).
class NativeAd {
public:
    virtual ~NativeAd() = default;
    virtual std::shared_ptr<const Texture2D> GetIconTexture() const = 0;
    virtual std::shared_ptr<const Texture2D> GetAdChoicesLogoTexture() const = 0;
    virtual std::vector<std::shared_ptr<const Texture2D>> GetImageTextures() const = 0;
    virtual std::string GetHeadlineText() const = 0;
    virtual std::string GetCallToActionText() const = 0;
    virtual std::string GetAdvertiserText() const = 0;

    virtual bool RegisterIconImageGameObject(GameObject& view) = 0;
    virtual bool RegisterAdChoicesLogoGameObject(GameObject& view) = 0;
    virtual bool RegisterHeadlineTextGameObject(GameObject& view) = 0;
    virtual bool RegisterCallToActionGameObject(GameObject& view) = 0;
    virtual bool RegisterAdvertiserTextGameObject(GameObject& view) = 0;
    virtual int RegisterImageGameObjects(const std::vector<GameObject*>& views) = 0;
};

// Loads unified native ads for one unit.
class AdLoader {
public:
    virtual ~AdLoader() = default;
    virtual void LoadAd(const AdRequest& request) = 0;

    std::function<void(std::shared_ptr<NativeAd>)> onUnifiedNativeAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad full screen; an ad is shown once.
    virtual void Show() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;
    std::function<void(const std::string& error)> onAdFailedToShow;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void(const Reward&)> onUserEarnedReward;
};

class Client {
public:
    virtual ~Client() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // A loader for unified native ads of the unit.
    virtual std::shared_ptr<AdLoader> CreateAdLoader(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

// The one client of the process.
Client& client();
// Null puts the platform's own client back.
void setClient(std::shared_ptr<Client> client);

}  // namespace gorge::AdMob
