#include "services/ads/AdmobDesktop.h"

#include "platform/log.h"
#include "services/ads/StandInEvents.h"
#include "services/ads/StandInOverlay.h"
#include "services/ads/StandInPictures.h"

namespace gorge::AdMob {

namespace {
const char* const kTag = "AdMobStandIn";

class DesktopBanner final : public BannerView, public std::enable_shared_from_this<DesktopBanner> {
public:
    DesktopBanner(std::string unit, AdSize size, double readySeconds) : unit_(std::move(unit)), size_(size), readySeconds_(readySeconds) {}
    // Dropping the last reference takes the banner off the screen even without Destroy. After
    // Destroy, slot_ is already empty here.
    ~DesktopBanner() override { ads::removeStandInSlot(slot_); }

    void LoadAd(const AdRequest&) override {
        std::weak_ptr<DesktopBanner> self = shared_from_this();
        ads::postStandInEvent(readySeconds_, self, [self] {
            // Tested when the event fires, not when it is posted: a banner destroyed during the
            // delay stays hidden, and a second LoadAd adds no second slot while one is held.
            auto b = self.lock();
            if (b && !b->destroyed_ && !b->slot_) b->slot_ = ads::showStandInBanner("AdMob banner", b->size_.width, b->size_.height);
        });
        Log::Info(kTag, "banner " + unit_ + " requested");
    }
    void Destroy() override {
        // This is never reset, so a later LoadAd on the same object shows nothing.
        destroyed_ = true;
        ads::removeStandInSlot(slot_);
        slot_ = {};
    }

private:
    std::string unit_;
    AdSize size_;
    double readySeconds_;
    bool destroyed_ = false;
    Ref<GameObject> slot_;
};

// The shared pointers keep the generated textures alive, and with them their asset names. A view
// showing one draws the placeholder once the ad and all other holders are gone.
class DesktopNativeAd final : public NativeAd {
public:
    explicit DesktopNativeAd(int seed)
        : icon_(ads::standInIcon(seed)), choices_(ads::standInAdChoicesLogo()), image_(ads::standInPicture(seed, 400, 200)) {}

    std::shared_ptr<const Texture2D> GetIconTexture() const override { return icon_; }
    std::shared_ptr<const Texture2D> GetAdChoicesLogoTexture() const override { return choices_; }
    std::vector<std::shared_ptr<const Texture2D>> GetImageTextures() const override { return {image_}; }
    std::string GetHeadlineText() const override { return "Native ad stand-in"; }
    std::string GetCallToActionText() const override { return "Install"; }
    std::string GetAdvertiserText() const override { return "AdMob stand-in"; }

    bool RegisterIconImageGameObject(GameObject&) override { return true; }
    bool RegisterAdChoicesLogoGameObject(GameObject&) override { return true; }
    bool RegisterHeadlineTextGameObject(GameObject&) override { return true; }
    bool RegisterCallToActionGameObject(GameObject&) override { return true; }
    bool RegisterAdvertiserTextGameObject(GameObject&) override { return true; }
    // Reports every view as accepted, though the ad supplies one image.
    int RegisterImageGameObjects(const std::vector<GameObject*>& views) override { return static_cast<int>(views.size()); }

private:
    std::shared_ptr<Texture2D> icon_, choices_, image_;
};

class DesktopAdLoader final : public AdLoader, public std::enable_shared_from_this<DesktopAdLoader> {
public:
    DesktopAdLoader(std::string unit, ads::RewardedStandIn settings) : unit_(std::move(unit)), settings_(settings) {}
    void LoadAd(const AdRequest&) override {
        std::weak_ptr<DesktopAdLoader> self = shared_from_this();
        // Shared by all loaders and taken when the request is made, so requests get 0, 1, 2 and so
        // on, whichever finishes first. A request that fails uses up its number too.
        static int seed = 0;
        int mine = seed++;
        ads::postStandInEvent(settings_.loadSeconds, self, [self, mine] {
            // The lock is used untested, so the loader must still be alive when the event runs.
            // Handlers are looked up now, so one assigned after LoadAd still gets the result.
            auto l = self.lock();
            if (l->settings_.loadFails) {
                if (l->onAdFailedToLoad) l->onAdFailedToLoad("stand-in: no fill for " + l->unit_);
            } else if (l->onUnifiedNativeAdLoaded) {
                l->onUnifiedNativeAdLoaded(std::make_shared<DesktopNativeAd>(mine));
            }
        });
    }

private:
    std::string unit_;
    ads::RewardedStandIn settings_;
};

class DesktopRewardedAd final : public RewardedAd, public std::enable_shared_from_this<DesktopRewardedAd> {
public:
    DesktopRewardedAd(std::string unit, ads::RewardedStandIn settings) : unit_(std::move(unit)), settings_(settings) {}

    void LoadAd(const AdRequest&) override {
        std::weak_ptr<DesktopRewardedAd> self = shared_from_this();
        ads::postStandInEvent(settings_.loadSeconds, self, [self] {
            auto a = self.lock();
            if (a->settings_.loadFails) return a->raise(a->onAdFailedToLoad, "stand-in: no fill for " + a->unit_);
            // Set before the callback, so a handler that calls Show at once finds the ad loaded.
            a->loaded_ = true;
            if (a->onAdLoaded) a->onAdLoaded();
        });
    }
    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        std::weak_ptr<DesktopRewardedAd> self = shared_from_this();
        // A refused Show leaves loaded_ as it was: with showFails set, a loaded ad reports
        // "configured to fail" and IsLoaded() stays true.
        if (!loaded_ || settings_.showFails) {
            std::string why = loaded_ ? "stand-in: configured to fail" : "stand-in: the ad is not loaded";
            ads::postStandInEvent(0, self, [self, why] { self.lock()->raise(self.lock()->onAdFailedToShow, why); });
            return;
        }
        // Cleared before anything is displayed, so a second Show without a new LoadAd ends in
        // onAdFailedToShow.
        loaded_ = false;  // an ad is shown once
        Log::Info(kTag, "rewarded " + unit_ + " shown");
        ads::postStandInEvent(0, self, [self] {
            if (auto a = self.lock(); a->onAdOpening) a->onAdOpening();
        });
        ads::StandInVideoEvents events;
        // The overlay outlives the ad object when the game moves on at the reward, as a phone's
        // ad screen stays over the next scene until it is closed.
        events.onEnded = [self] {
            if (auto a = self.lock(); a && a->onUserEarnedReward) a->onUserEarnedReward(Reward{"next_stage", 1});
        };
        // The flag is ignored: closing raises onAdClosed whatever its value. The reward depends on
        // onEnded alone.
        events.onClosed = [self](bool) {
            if (auto a = self.lock(); a && a->onAdClosed) a->onAdClosed();
        };
        ads::showStandInVideo("AdMob", settings_.videoSeconds, settings_.player, std::move(events));
    }

private:
    // Logs the reason even when no handler is set, so a failure leaves a trace either way.
    void raise(const std::function<void(const std::string&)>& event, const std::string& why) {
        Log::Info(kTag, why);
        if (event) event(why);
    }
    std::string unit_;
    ads::RewardedStandIn settings_;
    bool loaded_ = false;
};

// Returns a reference to the one stored pointer, so client() can fill it and setClient() can
// replace it.
std::shared_ptr<Client>& current() {
    static std::shared_ptr<Client> c;
    return c;
}
}  // namespace

void AdmobDesktop::Initialize(const std::string& appId) {
    initialized_ = true;
    Log::Info(kTag, "initialised for " + appId);
}

// The position is ignored, and of the settings only the delay before the banner appears is passed
// on.
std::shared_ptr<BannerView> AdmobDesktop::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition) {
    return std::make_shared<DesktopBanner>(adUnitId, size, settings_.bannerReadySeconds);
}

std::shared_ptr<AdLoader> AdmobDesktop::CreateAdLoader(const std::string& adUnitId) {
    return std::make_shared<DesktopAdLoader>(adUnitId, settings_);
}

std::shared_ptr<RewardedAd> AdmobDesktop::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_shared<DesktopRewardedAd>(adUnitId, settings_);
}

Client& client() {
    auto& c = current();
    // Built on first use, and again after setClient(nullptr). The configuration is read at that
    // moment, and the new client starts uninitialised.
    if (!c) c = std::make_shared<AdmobDesktop>(ads::readRewardedStandIn("admob"));
    return *c;
}

// Replacing the client releases this file's hold on the old one, so a reference obtained earlier
// from client() is valid only if someone else still owns that client.
void setClient(std::shared_ptr<Client> c) { current() = std::move(c); }

}  // namespace gorge::AdMob
