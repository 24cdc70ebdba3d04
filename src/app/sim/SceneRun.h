#pragma once
// One run of the sim: a fresh engine loads the scene, runs it with the script or the autopilot and
// fills the report. A fresh engine starts the clock and the scene anew, so a run repeated in one
// process does what the first did.

#include <nlohmann/json.hpp>
#include <vector>

#include "app/sim/SimArgs.h"
#include "app/sim/SimInput.h"

namespace gorge::sim {

struct SceneRun {
    // 0 the run completed; 1 a screenshot failed or the autopilot did not finish; 2 the scene
    // could not be loaded or the trace not written; 3 no renderer. Only a run that started (0 or 1)
    // has a report.
    int status = 0;
    nlohmann::json report;
};

SceneRun runScene(const SimOptions& options, std::vector<SimEvent> events);

}  // namespace gorge::sim
