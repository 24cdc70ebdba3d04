// The autopilot's run through the real gorgeleap-sim on a route that leads into the river: the
// failure popup's restart is pressed as a player would, each counts, and the report and the exit
// code say the stage was not finished.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CommandOutput.h"

TEST(AutopilotRun, ARouteIntoTheRiverIsRestartedFromThePopupAndReportedUnfinished) {
    namespace fs = std::filesystem;
    std::ifstream in(std::string(GORGELEAP_SOURCE_DIR) + "/assets/scenes/level8_slight_jump.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    // Along the start straight, then off the road to the right, into the river beside it.
    nlohmann::ordered_json route = {{"name", "route"}, {"children", nlohmann::ordered_json::array()}};
    const float line[][3] = {{0, 0, -6}, {0, 0, 6}, {0, 0, 18}, {0, 0, 30}, {0, 0, 42}, {0, 0, 54}, {4, 0, 62}, {16, -3, 70}, {30, -3, 80}};
    for (int i = 0; i < 9; ++i)
        route["children"].push_back({{"name", std::to_string(i)}, {"position", {line[i][0], line[i][1], line[i][2]}}});
    for (auto& o : scene["objects"])
        if (o["name"] == "route") o = route;

    fs::path dir = fs::temp_directory_path() / ("gorgeleap-autopilot-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "into_river.json") << scene.dump();
    gorge::test::CommandOutput run = gorge::test::RunCommand(std::string(GORGELEAP_SIM) + " --assets " + dir.string() +
                                                             " --scene into_river --autopilot --seconds 22 --seed 3 --data-dir " +
                                                             dir.string() + " --report - 2>/dev/null");
    fs::remove_all(dir);
    auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(report["autopilot"]["finished"], false);
    EXPECT_EQ(report["autopilot"]["stageTime"], 0);
    EXPECT_GE(report["autopilot"]["restarts"], 2) << "a reload each time the bike lands in the river";
}
