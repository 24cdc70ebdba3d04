// The autopilot rides every stage of the catalogue through the real gorgeleap-sim, one test per
// stage so they run side by side; a stage whose scene is not written yet is skipped with a note.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "stage/MenuSetter.h"
#include "support/CommandOutput.h"

namespace {

class AutopilotStages : public ::testing::TestWithParam<std::string> {};

TEST_P(AutopilotStages, FinishesTheStageWithinThreeMinutes) {
    const std::string& scene = GetParam();
    if (!std::filesystem::exists(std::string(GORGELEAP_SOURCE_DIR) + "/assets/scenes/" + scene + ".json"))
        GTEST_SKIP() << "no scene '" << scene << "' yet";
    std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / ("autopilot-" + scene);
    std::filesystem::create_directories(data);
    gorge::test::CommandOutput run = gorge::test::RunCommand(std::string(GORGELEAP_SIM) + " --scene " + scene +
                                                             " --autopilot --seed 1 --data-dir " + data.string() +
                                                             " --report - 2>/dev/null");
    auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(run.status, 0) << report["autopilot"].dump();
    EXPECT_EQ(report["autopilot"]["finished"], true) << report["autopilot"].dump();
    EXPECT_EQ(report["errors"]["count"], 0) << report["errors"].dump();
}

// Two markers in one place make a segment of no length, which the pilot can never pass.
TEST_P(AutopilotStages, TheRouteHasNoTwoMarkersInOnePlace) {
    std::ifstream in(std::string(GORGELEAP_SOURCE_DIR) + "/assets/scenes/" + GetParam() + ".json");
    if (!in) GTEST_SKIP() << "no scene '" << GetParam() << "' yet";
    nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& o : scene["objects"]) {
        if (o.value("name", "") != "route") continue;
        const auto& markers = o["children"];
        ASSERT_GE(markers.size(), 2u);
        for (size_t i = 1; i < markers.size(); ++i)
            EXPECT_NE(markers[i]["position"], markers[i - 1]["position"]) << "markers " << i - 1 << " and " << i;
        return;
    }
    FAIL() << "no route";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AutopilotStages, ::testing::ValuesIn(gorge::MenuSetter::scene_names),
                         [](const auto& info) { return info.param; });

}  // namespace
