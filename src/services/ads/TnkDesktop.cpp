#include "services/ads/TnkDesktop.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/limits.h"

namespace gorge::Tnk {

namespace {
const char* const kTag = "TnkStandIn";

std::shared_ptr<Plugin>& current() {
    static std::shared_ptr<Plugin> p;
    return p;
}
}  // namespace

Plugin& plugin() {
    auto& p = current();
    if (!p) p = std::make_shared<TnkDesktop>(TnkDesktop::readSettings());
    return *p;
}

void setPlugin(std::shared_ptr<Plugin> p) { current() = std::move(p); }

StandInSettings TnkDesktop::readSettings() {
    StandInSettings s;
    auto text = Resources::ReadText("config/ad_standins.json");
    if (!text) return s;
    nlohmann::json doc = Limits::JsonNestsTooDeep(*text) ? nlohmann::json() : nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("tnk") || !doc["tnk"].is_object()) {
        Log::Warn(kTag, "config/ad_standins.json has no \"tnk\" section; using the defaults");
        return s;
    }
    const nlohmann::json& t = doc["tnk"];
    s.loadSeconds = t.value("load_seconds", s.loadSeconds);
    s.loadFails = t.value("load_fails", s.loadFails);
    s.autoCloseSeconds = t.value("auto_close_seconds", s.autoCloseSeconds);
    s.autoCloseType = t.value("auto_close_type", s.autoCloseType);
    return s;
}

void TnkDesktop::post(double delay, const std::string& handler, const std::string& method, const std::string& argument) {
    events_.push_back(Event{Time::unscaledTime() + delay, handler, method, argument});
}

void TnkDesktop::prepareInterstitialAd(const std::string& placementId, const std::string& handlerName) {
    handlers_[placementId] = handlerName;
    loaded_[placementId] = !settings_.loadFails;
    Log::Info(kTag, "preparing interstitial '" + placementId + "' for '" + handlerName + "'");
    if (settings_.loadFails) post(settings_.loadSeconds, handlerName, "onFailureBinding", "stand-in: no ad to show");
    else post(settings_.loadSeconds, handlerName, "onLoadBinding", placementId);
}

void TnkDesktop::showInterstitialAd(const std::string& placementId) {
    const std::string& handler = handlers_[placementId];
    if (!loaded_[placementId]) {
        post(0, handler, "onFailureBinding", "stand-in: interstitial '" + placementId + "' is not loaded");
        return;
    }
    // Like the network's, a shown interstitial is used up; it needs preparing again.
    loaded_[placementId] = false;
    shown_ = placementId;
    Log::Info(kTag, "[Tnk interstitial placeholder: " + placementId + "] shown");
    post(0, handler, "onShowBinding", "");
    if (settings_.autoCloseSeconds > 0) {
        events_.push_back(Event{Time::unscaledTime() + settings_.autoCloseSeconds, "", "close", std::to_string(settings_.autoCloseType)});
    }
}

void TnkDesktop::closeInterstitial(int closeType) {
    if (shown_.empty()) return;
    std::string placement = shown_;
    shown_.clear();
    Log::Info(kTag, "[Tnk interstitial placeholder: " + placement + "] closed, type " + std::to_string(closeType));
    post(0, handlers_[placement], "onCloseBinding", std::to_string(closeType));
}

void TnkDesktop::showBannerAd(const std::string& placementId, BannerPosition position) {
    banners_[placementId] = position;
    Log::Info(kTag, "[Tnk banner placeholder: " + placementId + "] shown at position " + std::to_string(static_cast<int>(position)));
}

void TnkDesktop::showBannerAd(const std::string& placementId, BannerPosition position, const std::string& handlerName) {
    showBannerAd(placementId, position);
    post(0, handlerName, "onShowBinding", "");
}

void TnkDesktop::removeBannerAd(const std::string& placementId) { banners_.erase(placementId); }

void TnkDesktop::deliverDue(double now) {
    std::vector<Event> due;
    std::erase_if(events_, [&](Event& e) {
        if (e.due > now) return false;
        due.push_back(std::move(e));
        return true;
    });
    for (const Event& e : due) {
        if (e.method == "close") {
            closeInterstitial(std::stoi(e.argument));
            continue;
        }
        if (e.handler.empty()) continue;  // prepared without a handler: nobody listens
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
        if (auto* desktop = dynamic_cast<TnkDesktop*>(&plugin())) desktop->deliverDue(Time::unscaledTime());
    }
};

[[maybe_unused]] const bool registered =
    registerModuleFactory(80, "tnk", [](const RuntimeOptions&) { return std::make_unique<TnkModule>(); });
}  // namespace

}  // namespace gorge::Tnk
