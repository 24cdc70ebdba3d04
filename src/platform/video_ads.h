#pragma once
// The second video-ad network: initialisation with a game id, a ready test per placement, a
// rewarded show that reports how it ended, and a banner.
//
// The result callback runs on the main thread once the video has ended. On the desktop a stand-in
// shows a labelled placeholder video and banner (services/ads/, assets/config/ad_standins.json).

#include <functional>
#include <memory>
#include <string>

namespace gorge::VideoAds {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

class Network {
public:
    virtual ~Network() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId, ShowOptions options) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
};

Network& network();
// Null puts the platform's own network back.
void setNetwork(std::shared_ptr<Network> network);

}  // namespace gorge::VideoAds
