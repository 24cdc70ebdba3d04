#pragma once
// One autopilot run of a stage in the sim: puts a driver into every load of the stage, presses the
// failure popup's restart as a player would after a fall into water, and tells when the goal is
// reached. Lives across scene loads; the pilot inside it keeps the restart count.

#include <nlohmann/json.hpp>

#include "app/sim/AutopilotPilot.h"
#include "platform/object.h"
#include "stage/PopupButtons.h"
#include "stage/SuccessFireCracker.h"

namespace gorge::sim {

class AutopilotRun {
public:
    // After every frame.
    void AfterFrame();
    bool finished() const { return finished_; }
    // {"finished": ..., "stageTime": ..., "restarts": ...}
    nlohmann::json Report() const;

private:
    // Looked up once per load (a lookup walks every object, which costs more than a headless
    // frame); a load kills the old ones, and one not found yet is looked for again.
    void findStageObjects();

    AutopilotPilot pilot_;
    Ref<SuccessFireCracker> goal_;
    Ref<GameObject> scenario_, regame_;
    Ref<PopupButtons> buttons_;
    bool finished_ = false;
    float stageTime_ = 0;
    int regames_ = 0;
};

}  // namespace gorge::sim
