#pragma once
// Plays an input script into the running engine: keys and pointers through the input module's
// injector (as if a player made them), `set` straight into fields, and taps on UI objects as a
// finger on the object's middle, so the event system decides what the finger hits.

#include <map>
#include <string>
#include <vector>

#include "app/sim/SimInput.h"

namespace gorge::sim {

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<SimEvent> events);
    // Delivers every event due at or before this game time (unscaled seconds since the start).
    void deliverDue(double time);

private:
    void deliver(const SimEvent& ev, double time);
    void fingerDown(const SimEvent& ev, double releaseAt);
    void fingerUp(const SimEvent& ev);

    std::vector<SimEvent> events_;
    size_t next_ = 0;
    struct Finger {
        int id;
        float x, y;  // screen pixels where it went down
    };
    std::map<std::string, Finger> heldFingers_;  // by UI object path
    std::vector<SimEvent> tapReleases_;       // due releases of taps, by time
    int nextFinger_ = 1;                      // 0 is the mouse
};

}  // namespace gorge::sim
