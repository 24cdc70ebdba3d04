#pragma once
// A run repeated in one process (--repeat N), to time the simulation without the process's own
// start-up (page faults, first calls, cold caches), which weighs on a ride of a few milliseconds.
// Every run starts from a fresh engine, so each must do exactly what the first did; the timings
// are the only fields allowed to differ.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gorge::sim {

// {"runs": [{each run's timings}], "medianLoadMilliseconds", "medianRunMilliseconds",
//  "medianRunCpuMilliseconds", "fastestRunMilliseconds", "agree": bool}. When a run did otherwise than the first,
// `difference` says which run and which field.
nlohmann::json SummariseRepeats(const std::vector<nlohmann::json>& reports, std::string& difference);

}  // namespace gorge::sim
