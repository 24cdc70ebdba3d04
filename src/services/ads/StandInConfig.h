#pragma once
// How the desktop ad stand-ins behave, from assets/config/ad_standins.json: one section per
// network ("admob", "video_ads", "tnk"). A missing file, section or member gives the defaults; a
// damaged file gives the defaults and one warning per process.

#include <string>

namespace gorge::ads {

// What the stand-in "player" does with a full-screen rewarded video.
enum class StandInPlayer {
    Watch,       // watches to the end (the reward), then closes it
    CloseEarly,  // closes it halfway, without the reward
    Manual,      // waits for a person to press the close button
};

struct RewardedStandIn {
    double loadSeconds = 0.8;        // unscaled seconds from a load to its answer
    bool loadFails = false;
    bool showFails = false;
    StandInPlayer player = StandInPlayer::Watch;
    double videoSeconds = 5;         // length of the placeholder video
    double bannerReadySeconds = 1;   // from the banner request (or initialisation) to its slot
};

RewardedStandIn readRewardedStandIn(const std::string& section);

// Typed members of one section; each falls back to `fallback`.
struct StandInSection {
    double number(const char* member, double fallback) const;
    bool flag(const char* member, bool fallback) const;
    std::string text(const char* member, const std::string& fallback) const;
    std::string name;
};

}  // namespace gorge::ads
