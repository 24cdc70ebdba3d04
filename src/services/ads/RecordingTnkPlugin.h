/*
 * Turns plugin calls into text in the order they arrive, so a test can check both order and
 * arguments by comparing strings or counting prefixes.
 */
#pragma once
// A Tnk plugin for tests: records each call as one line ("prepareInterstitialAd and_x tnkHandlerInst")
// and reports nothing by itself.

#include <string>
#include <vector>

#include "platform/tnk.h"

namespace gorge::Tnk {

class RecordingTnkPlugin final : public Plugin {
public:
    std::vector<std::string> calls;
    // Calls that start with `prefix`.
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        // rfind with position 0 matches only at the start, and the bool adds 0 or 1. The prefix
        // "showBannerAd x" also counts lines for "x2" and those with a handler; an empty prefix
        // counts every line.
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    void setCOPPA(bool v) override { calls.push_back(std::string("setCOPPA ") + (v ? "true" : "false")); }
    void setGDPR(bool v) override { calls.push_back(std::string("setGDPR ") + (v ? "true" : "false")); }
    void prepareInterstitialAd(const std::string& p, const std::string& h) override { calls.push_back("prepareInterstitialAd " + p + " " + h); }
    void prepareInterstitialAd(const std::string& p) override { calls.push_back("prepareInterstitialAd " + p); }
    void showInterstitialAd(const std::string& p) override { calls.push_back("showInterstitialAd " + p); }
    void showBannerAd(const std::string& p, BannerPosition pos) override {
        // The position is written as its enum number, so Bottom for placement "x" gives
        // "showBannerAd x 1".
        calls.push_back("showBannerAd " + p + " " + std::to_string(static_cast<int>(pos)));
    }
    void showBannerAd(const std::string& p, BannerPosition pos, const std::string& h) override {
        calls.push_back("showBannerAd " + p + " " + std::to_string(static_cast<int>(pos)) + " " + h);
    }
    void removeBannerAd(const std::string& p) override { calls.push_back("removeBannerAd " + p); }
};

}  // namespace gorge::Tnk
