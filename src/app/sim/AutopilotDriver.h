#pragma once
// The autopilot's hands in a stage: added to "gameScenario" by the sim, it reads the route and the
// bike once at start, then in every physics step shows the pilot what the bike does and writes the
// pilot's commands into the control record, as the touch buttons would.

#include "app/sim/AutopilotPilot.h"
#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "platform/engine.h"

namespace gorge::sim {

class AutopilotDriver final : public Behaviour {
public:
    AutopilotPilot* pilot = nullptr;  // owned by the run, so restarts are counted across reloads

    void Start() override;
    void FixedUpdate() override;

private:
    // The stage's route: the children of "route" named "0", "1", ... in order.
    std::vector<RoutePoint> readRoute();

    Ref<controlHub> outsideControls;
    Ref<BikeController> bike_;
    std::vector<Ref<GameObject>> watched_;  // per marker: what its wait watches, if anything
};

}  // namespace gorge::sim
