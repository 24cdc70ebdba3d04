/*
 * Carries out a whole sim call: reads the input script, applies the settings, runs the scene once
 * or several times and writes the report. A script that cannot be read, or a run without a report,
 * ends it early with nothing written. Later failures only turn the status to 1.
 */
#include "app/sim/SimRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/sim/RepeatedRuns.h"
#include "app/sim/SceneRun.h"
#include "platform/resources.h"

namespace gorge::sim {

int runSim(const SimOptions& o) {
    std::vector<SimEvent> events;
    if (!o.inputFile.empty()) {
        std::string error;
        auto parsed = readSimInputFile(o.inputFile, error);
        if (!parsed) {
            std::cerr << "gorgeleap-sim: " << error << "\n";
            return 2;
        }
        events = std::move(*parsed);
    }
    // Set before the first run, so that loading the scene already sees the folder.
    if (!o.assetsDir.empty()) Resources::setOverrideDir(std::filesystem::absolute(o.assetsDir).string());
    o.graphics.apply();

    SceneRun run = runScene(o, events);
    if (run.report.is_null()) return run.status;
    int status = run.status;
    nlohmann::json report = std::move(run.report);
    if (o.repeats > 1) {
        std::vector<nlohmann::json> reports{report};
        // Starts at 1 because the first run's report is already in the list.
        for (int i = 1; i < o.repeats; ++i) {
            SceneRun again = runScene(o, events);
            if (again.report.is_null()) return again.status;
            reports.push_back(std::move(again.report));
        }
        std::string difference;
        report["repeats"] = SummariseRepeats(reports, difference);
        // Runs that differ fail the call, but the report is still written below.
        if (!difference.empty()) {
            std::cerr << "gorgeleap-sim: --repeat: " << difference << "\n";
            status = 1;
        }
    }

    // Watched strings and scene names may hold any bytes; the report is UTF-8 regardless.
    std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (o.reportFile == "-") {
        std::cout << text << std::endl;
    } else if (!o.reportFile.empty()) {
        std::ofstream out(o.reportFile);
        out << text << '\n';
        // Tested after the write, so a file that could not be opened is caught here too.
        if (!out) {
            std::cerr << "gorgeleap-sim: cannot write report '" << o.reportFile << "'\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace gorge::sim
