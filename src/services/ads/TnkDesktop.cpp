/*
 * Plays the part of an ad plugin with a queue of timed events instead of a network. Preparing a
 * placement records its handler and load time and queues the answer; showing checks that time,
 * uses the load up and queues the show event; closing queues the close event. The module calls
 * deliverDue at the start of a frame, which sends due events to the handler object found by name.
 * Timed closing travels through the same queue, as an event meant for the class itself.
 */
#include "services/ads/TnkDesktop.h"

#include "engine/core/Runtime.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/limits.h"
#include "services/ads/StandInConfig.h"
#include "services/ads/StandInOverlay.h"

namespace gorge::Tnk {

namespace {
const char* const kTag = "TnkStandIn";
// The plugin's close types.
constexpr int kCloseSimple = 0;
constexpr int kCloseExit = 2;
// Later than the clock gets, so a placement with this time counts as not loaded.
constexpr double kNever = 1e300;

std::shared_ptr<Plugin>& current() {
    static std::shared_ptr<Plugin> p;
    return p;
}
}  // namespace

Plugin& plugin() {
    auto& p = current();
    if (!p) p = std::make_shared<TnkDesktop>(TnkDesktop::readSettings(), true);
    return *p;
}

void setPlugin(std::shared_ptr<Plugin> p) { current() = std::move(p); }

StandInSettings TnkDesktop::readSettings() {
    ads::StandInSection t{"tnk"};
    StandInSettings s;
    s.loadSeconds = t.number("load_seconds", s.loadSeconds);
    s.loadFails = t.flag("load_fails", s.loadFails);
    s.autoCloseSeconds = t.number("auto_close_seconds", s.autoCloseSeconds);
    // Numbers are read as double, so a fraction is cut off: 2.7 becomes 2.
    s.autoCloseType = static_cast<int>(t.number("auto_close_type", s.autoCloseType));
    return s;
}

// The buttons of a drawn interstitial call back through this object, so its slot must not outlive
// it.
TnkDesktop::~TnkDesktop() {
    ads::removeStandInSlot(interstitialSlot_);
    for (auto& [placement, slot] : bannerSlots_) ads::removeStandInSlot(slot);
}

void TnkDesktop::post(double delay, const std::string& handler, const std::string& method, const std::string& argument) {
    events_.push_back(Event{Time::unscaledTime() + delay, handler, method, argument});
}

void TnkDesktop::prepareInterstitialAd(const std::string& placementId, const std::string& handlerName) {
    handlers_[placementId] = handlerName;
    // Loaded from the moment its load event goes out, as the network's.
    loadedAt_[placementId] = settings_.loadFails ? kNever : Time::unscaledTime() + settings_.loadSeconds;
    Log::Info(kTag, "preparing interstitial '" + placementId + "' for '" + handlerName + "'");
    if (settings_.loadFails) post(settings_.loadSeconds, handlerName, "onFailureBinding", "stand-in: no ad to show");
    else post(settings_.loadSeconds, handlerName, "onLoadBinding", placementId);
}

void TnkDesktop::showInterstitialAd(const std::string& placementId) {
    // An unprepared placement gets an empty handler here, so its failure event is dropped at
    // delivery. The reference stays good while other entries are added, as map nodes do not move.
    const std::string& handler = handlers_[placementId];
    auto at = loadedAt_.find(placementId);
    if (at == loadedAt_.end() || Time::unscaledTime() < at->second) {
        post(0, handler, "onFailureBinding", "stand-in: interstitial '" + placementId + "' is not loaded");
        return;
    }
    // Like the network's, a shown interstitial is used up; it needs preparing again.
    loadedAt_[placementId] = kNever;
    shown_ = placementId;
    Log::Info(kTag, "[Tnk interstitial placeholder: " + placementId + "] shown");
    if (drawn_) {
        interstitialSlot_ = ads::showStandInInterstitial(
            "Tnk exit ad", {{"Exit the game", [this] { closeInterstitial(kCloseSimple); }},
                            {"Back to the game", [this] { closeInterstitial(kCloseExit); }}});
    }
    post(0, handler, "onShowBinding", "");
    if (settings_.autoCloseSeconds > 0) {
        // An empty handler and the method "close" mark an event for deliverDue itself; the close
        // type travels as text.
        events_.push_back(Event{Time::unscaledTime() + settings_.autoCloseSeconds, "", "close", std::to_string(settings_.autoCloseType)});
    }
}

void TnkDesktop::closeInterstitial(int closeType) {
    // With nothing shown there is nothing to report, so a second close in a row sends no event.
    if (shown_.empty()) return;
    std::string placement = shown_;
    shown_.clear();
    ads::removeStandInSlot(interstitialSlot_);
    interstitialSlot_ = {};
    Log::Info(kTag, "[Tnk interstitial placeholder: " + placement + "] closed, type " + std::to_string(closeType));
    post(0, handlers_[placement], "onCloseBinding", std::to_string(closeType));
}

void TnkDesktop::showBannerAd(const std::string& placementId, BannerPosition position) {
    banners_[placementId] = position;
    // Showing a placement again keeps the banner it has; an empty or dead Ref gets a new one.
    if (drawn_ && !bannerSlots_[placementId]) bannerSlots_[placementId] = ads::showStandInBanner("Tnk banner", 320, 50);
    Log::Info(kTag, "[Tnk banner placeholder: " + placementId + "] shown at position " + std::to_string(static_cast<int>(position)));
}

void TnkDesktop::showBannerAd(const std::string& placementId, BannerPosition position, const std::string& handlerName) {
    showBannerAd(placementId, position);
    post(0, handlerName, "onShowBinding", "");
}

void TnkDesktop::removeBannerAd(const std::string& placementId) {
    banners_.erase(placementId);
    ads::removeStandInSlot(bannerSlots_[placementId]);
    bannerSlots_.erase(placementId);
}

void TnkDesktop::deliverDue(double now) {
    std::vector<Event> due;
    // Events move out before they are sent, because a handler may prepare or show again and so add
    // to events_.
    std::erase_if(events_, [&](Event& e) {
        if (e.due > now) return false;
        due.push_back(std::move(e));
        return true;
    });
    for (const Event& e : due) {
        // Must come before the empty-handler check, as these events have no handler.
        if (e.method == "close") {
            closeInterstitial(std::stoi(e.argument));
            continue;
        }
        if (e.handler.empty()) continue;  // prepared without a handler: nobody listens
        // Looked up at delivery, so the object may be created after the ad was prepared.
        Ref<GameObject> target = GameObject::Find(e.handler);
        if (!target) {
            Log::Warn(kTag, "no handler object '" + e.handler + "' for " + e.method);
            continue;
        }
        target->SendMessage(e.method, e.argument);
    }
}

namespace {
class TnkModule final : public EngineModule {
public:
    const char* moduleName() const override { return "tnk"; }
    void beginFrame() override {
        // Another kind of plugin set through setPlugin makes the cast null and gets no delivery
        // from here.
        if (auto* desktop = dynamic_cast<TnkDesktop*>(&plugin())) desktop->deliverDue(Time::unscaledTime());
    }
};

[[maybe_unused]] const bool registered =
    registerModuleFactory(80, "tnk", [](const RuntimeOptions&) { return std::make_unique<TnkModule>(); });
}  // namespace

}  // namespace gorge::Tnk
