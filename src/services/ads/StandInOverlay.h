#pragma once
// Where the ad stand-ins draw: a canvas of its own, kept across scene loads and above the game's
// UI, holding labelled slots (a top banner, a full-screen rewarded video with a countdown and a
// close button, an interstitial with its buttons). Every slot says it is a stand-in.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "services/ads/StandInConfig.h"

namespace gorge::ads {

// A top-centre banner of that size in density-independent pixels.
Ref<GameObject> showStandInBanner(const std::string& label, int widthDp, int heightDp);

struct StandInVideoEvents {
    std::function<void()> onEnded;              // the countdown ran out: the reward is earned
    std::function<void(bool watched)> onClosed; // closed, after the end or before it
};
// A full-screen video; `player` decides whether it closes by itself (see StandInPlayer).
Ref<GameObject> showStandInVideo(const std::string& label, double seconds, StandInPlayer player, StandInVideoEvents events);

using StandInChoice = std::pair<std::string, std::function<void()>>;
// A full-screen interstitial with one button per choice; each closes it, then runs its action.
Ref<GameObject> showStandInInterstitial(const std::string& label, std::vector<StandInChoice> choices);

// Takes a slot off the screen; an empty or dead one is ignored.
void removeStandInSlot(const Ref<GameObject>& slot);

}  // namespace gorge::ads
