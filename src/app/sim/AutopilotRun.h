#pragma once
// One autopilot run of a stage in the sim: puts a driver into every load of the stage, presses the
// failure popup's restart as a player would after a fall into water, and tells when the goal is
// reached. Lives across scene loads; the pilot inside it keeps the restart count.

#include <nlohmann/json.hpp>

#include "app/sim/AutopilotPilot.h"

namespace gorge::sim {

class AutopilotRun {
public:
    // After every frame.
    void AfterFrame();
    bool finished() const { return finished_; }
    // {"finished": ..., "stageTime": ..., "restarts": ...}
    nlohmann::json Report() const;

private:
    AutopilotPilot pilot_;
    bool finished_ = false;
    float stageTime_ = 0;
    int regames_ = 0;
};

}  // namespace gorge::sim
