#pragma once
// A video-ad network for tests: records calls ("Initialize 4918273", "Show rewardedVideo",
// "ShowBanner topbanner"), reports the placements the test marks ready, and keeps the result
// callback of the last show for the test to call.

#include <set>
#include <string>
#include <vector>

#include "platform/video_ads.h"

namespace gorge::VideoAds {

class ScriptedVideoAds final : public Network {
public:
    std::vector<std::string> calls;
    std::set<std::string> ready;
    std::function<void(ShowResult)> lastCallback;
    mutable int readyQueries = 0;

    void Initialize(const std::string& gameId, bool testMode) override {
        calls.push_back("Initialize " + gameId + (testMode ? " test" : ""));
    }
    bool IsReady(const std::string& p) const override {
        ++readyQueries;
        return ready.count(p) != 0;
    }
    void Show(const std::string& p, ShowOptions options) override {
        calls.push_back("Show " + p);
        lastCallback = std::move(options.resultCallback);
    }
    void SetBannerPosition(BannerPosition position) override {
        calls.push_back(position == BannerPosition::TopCenter ? "SetBannerPosition top-centre" : "SetBannerPosition other");
    }
    void ShowBanner(const std::string& p) override { calls.push_back("ShowBanner " + p); }
};

}  // namespace gorge::VideoAds
