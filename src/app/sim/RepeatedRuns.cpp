/*
 * Reduces the reports of repeated runs to their timings, medians and a verdict on whether the runs
 * agree. Each report is split in two: the timings go into the summary, and what is left is
 * compared with the first run's.
 */
#include "app/sim/RepeatedRuns.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace gorge::sim {

namespace {
constexpr std::array<std::string_view, 5> kTimings = {"wallMilliseconds", "loadMilliseconds", "runMilliseconds",
                                                      "runCpuMilliseconds", "mainThreadCpuMilliseconds"};

bool isTiming(const std::string& key) { return std::find(kTimings.begin(), kTimings.end(), key) != kTimings.end(); }

// The middle value, the lower one of two for an even count, as scripts/bench-stages.sh takes it:
// a time one run really took.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 9, 3, 7, 5 the sorted index is (4 - 1) / 2 = 1, which gives 5; for three values it is 1
    // as well, the true middle.
    return values[(values.size() - 1) / 2];
}

// Strips timings at the top level only; a timing nested inside another field would be compared and
// make the runs differ.
nlohmann::json outcome(const nlohmann::json& report) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : report.items())
        if (!isTiming(key)) out[key] = value;
    return out;
}

// The first pass finds a field that changed or is gone from `b`, the second one that only `b` has.
// An empty result means that they are equal.
std::string firstDifferentField(const nlohmann::json& a, const nlohmann::json& b) {
    for (const auto& [key, value] : a.items())
        if (!b.contains(key) || b[key] != value) return key;
    for (const auto& [key, value] : b.items())
        if (!a.contains(key)) return key;
    return {};
}
}  // namespace

nlohmann::json SummariseRepeats(const std::vector<nlohmann::json>& reports, std::string& difference) {
    difference.clear();
    nlohmann::json runs = nlohmann::json::array();
    std::vector<double> load, run, cpu;
    const nlohmann::json first = reports.empty() ? nlohmann::json::object() : outcome(reports.front());
    for (size_t i = 0; i < reports.size(); ++i) {
        const nlohmann::json& r = reports[i];
        nlohmann::json timings = nlohmann::json::object();
        for (std::string_view key : kTimings)
            if (r.contains(key)) timings[std::string(key)] = r[std::string(key)];
        runs.push_back(timings);
        // A report without this timing counts as 0 in the median, though it is left out of that
        // run's entry in "runs".
        load.push_back(r.value("loadMilliseconds", 0.0));
        run.push_back(r.value("runMilliseconds", 0.0));
        cpu.push_back(r.value("runCpuMilliseconds", 0.0));
        // Only the first run that differs is described, numbered from 1. With no reports, or a
        // single one, there is nothing to compare and "agree" is true.
        if (difference.empty() && i > 0) {
            std::string field = firstDifferentField(first, outcome(r));
            if (!field.empty()) difference = "run " + std::to_string(i + 1) + " of " + std::to_string(reports.size()) +
                                             " differs from the first in '" + field + "'";
        }
    }
    return {{"runs", runs},
            {"medianLoadMilliseconds", median(load)},
            {"medianRunMilliseconds", median(run)},
            {"medianRunCpuMilliseconds", median(cpu)},
            {"fastestRunMilliseconds", run.empty() ? 0.0 : *std::min_element(run.begin(), run.end())},
            {"agree", difference.empty()}};
}

}  // namespace gorge::sim
