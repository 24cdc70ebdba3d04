#pragma once
// Runs a scene headless with a fixed frame time and writes the JSON report.

#include <nlohmann/json.hpp>

#include "app/sim/SimArgs.h"

namespace gorge::sim {

// Exit status: 0 the run completed, 2 the scene could not load or the input script is bad.
int runSim(const SimOptions& options);

}  // namespace gorge::sim
