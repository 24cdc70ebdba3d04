#pragma once
// The stand-ins' answers, held back like a network's: each runs on the main thread at the start
// of the first frame at or after its time (unscaled, so a paused game still gets its ads), and
// only while its owner lives.

#include <functional>
#include <memory>

namespace gorge::ads {

void postStandInEvent(double delaySeconds, std::weak_ptr<const void> owner, std::function<void()> event);
// Runs the events that are due; the stand-ins' module calls it once per frame.
void deliverStandInEvents(double now);

}  // namespace gorge::ads
