#pragma once
// The desktop stand-in for the Tnk plugin. It "loads" an interstitial after a set time, shows a
// labelled placeholder when asked (an interstitial with its close choices, a top banner), and reports
// the same events as the network, by message to the handler object, in later frames. What it
// does is set in assets/config/ad_standins.json, section "tnk".

#include <map>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/tnk.h"

namespace gorge::Tnk {

struct StandInSettings {
    double loadSeconds = 0.5;        // unscaled seconds from prepare to the load event
    bool loadFails = false;          // report a failure instead of a load
    double autoCloseSeconds = 0;     // close a shown interstitial by itself after this long; 0 = never
    int autoCloseType = 0;           // the close type it then reports
};

class TnkDesktop final : public Plugin {
public:
    // `drawn`: show the placeholders in the game window (tests that only count events leave it off).
    explicit TnkDesktop(StandInSettings settings, bool drawn = false) : settings_(settings), drawn_(drawn) {}
    ~TnkDesktop() override;
    // Reads the settings file; its absence leaves the defaults.
    static StandInSettings readSettings();

    void setCOPPA(bool value) override { coppa_ = value; }
    void setGDPR(bool value) override { gdpr_ = value; }
    void prepareInterstitialAd(const std::string& placementId, const std::string& handlerName) override;
    void prepareInterstitialAd(const std::string& placementId) override { prepareInterstitialAd(placementId, ""); }
    void showInterstitialAd(const std::string& placementId) override;
    void showBannerAd(const std::string& placementId, BannerPosition position) override;
    void showBannerAd(const std::string& placementId, BannerPosition position, const std::string& handlerName) override;
    void removeBannerAd(const std::string& placementId) override;

    // The player's close of the placeholder interstitial (a button, a key, a tool).
    void closeInterstitial(int closeType);
    // Sends the events whose time has come; the ads module calls it once per frame.
    void deliverDue(double now);

    // What is on screen: the placement of the shown interstitial ("" when none) and the
    // banners on screen.
    const std::string& shownInterstitial() const { return shown_; }
    const std::map<std::string, BannerPosition>& banners() const { return banners_; }

private:
    struct Event {
        double due;
        std::string handler;
        std::string method;
        std::string argument;
    };
    void post(double delay, const std::string& handler, const std::string& method, const std::string& argument);

    StandInSettings settings_;
    bool drawn_;
    Ref<GameObject> interstitialSlot_;
    std::map<std::string, Ref<GameObject>> bannerSlots_;
    bool coppa_ = true;
    bool gdpr_ = false;
    std::map<std::string, std::string> handlers_;  // placement -> handler object name
    std::map<std::string, double> loadedAt_;  // unscaled time from which it can be shown
    std::string shown_;
    std::map<std::string, BannerPosition> banners_;
    std::vector<Event> events_;
};

}  // namespace gorge::Tnk
