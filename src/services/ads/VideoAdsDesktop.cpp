/*
 * Simulates a video-ad network with a set of ready placements. Initialize and a closed video
 * schedule a placement to enter the set after a delay, Show takes it out and puts up the
 * placeholder, and the result reaches the caller's callback when that closes. Delayed work keeps
 * only weak references to the object, so it does not prolong its life.
 */
#include "services/ads/VideoAdsDesktop.h"

#include "platform/log.h"
#include "services/ads/StandInEvents.h"
#include "services/ads/StandInOverlay.h"

namespace gorge::VideoAds {

namespace {
const char* const kTag = "VideoAdStandIn";
const char* const kRewarded = "rewardedVideo";

std::shared_ptr<Network>& current() {
    static std::shared_ptr<Network> n;
    return n;
}
}  // namespace

VideoAdsDesktop::~VideoAdsDesktop() { ads::removeStandInSlot(banner_); }

void VideoAdsDesktop::Initialize(const std::string& gameId, bool testMode) {
    ++initializeCount_;
    Log::Info(kTag, "initialised for game " + gameId + (testMode ? " in test mode" : ""));
    // With load_fails set the rewarded placement does not become ready here, so Show answers
    // Failed; the banner still arrives.
    if (!settings_.loadFails) makeReady(kRewarded, settings_.loadSeconds);
    makeReady("topbanner", settings_.bannerReadySeconds);
}

void VideoAdsDesktop::makeReady(const std::string& placementId, double afterSeconds) {
    // Throws unless a shared_ptr owns the object. The event runs only while its owner lives, so
    // lock() below cannot come back null.
    std::weak_ptr<VideoAdsDesktop> self = shared_from_this();
    ads::postStandInEvent(afterSeconds, self, [self, placementId] { self.lock()->ready_.insert(placementId); });
}

bool VideoAdsDesktop::IsReady(const std::string& placementId) const { return ready_.count(placementId) != 0; }

void VideoAdsDesktop::Show(const std::string& placementId, ShowOptions options) {
    std::weak_ptr<VideoAdsDesktop> self = shared_from_this();
    auto report = [callback = std::move(options.resultCallback)](ShowResult r) {
        if (callback) callback(r);
    };
    if (!IsReady(placementId) || settings_.showFails) {
        Log::Info(kTag, "video '" + placementId + "' failed to show");
        ads::postStandInEvent(0, self, [report] { report(ShowResult::Failed); });
        return;
    }
    ready_.erase(placementId);
    ads::StandInVideoEvents events;
    // The callback is held by value and still gets its result if the network object is gone; only
    // the reload is skipped.
    events.onClosed = [self, report, placementId](bool watched) {
        report(watched ? ShowResult::Finished : ShowResult::Skipped);
        if (auto n = self.lock()) n->makeReady(placementId, n->settings_.loadSeconds);
    };
    ads::showStandInVideo("Video ads", settings_.videoSeconds, settings_.player, std::move(events));
}

void VideoAdsDesktop::ShowBanner(const std::string& placementId) {
    // A banner already up makes a repeated call do nothing.
    if (!IsReady(placementId) || banner_) return;
    banner_ = ads::showStandInBanner("Video-ad banner", 320, 50);
}

Network& network() {
    auto& n = current();
    if (!n) n = std::make_shared<VideoAdsDesktop>(ads::readRewardedStandIn("video_ads"));
    return *n;
}

void setNetwork(std::shared_ptr<Network> n) { current() = std::move(n); }

}  // namespace gorge::VideoAds
