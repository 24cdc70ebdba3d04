// The obstacle stages ridden headless through the real gorgeleap-sim binary with the keyboard
// scripts in rides/: each reaches the success form of the popup without a crash.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/CommandOutput.h"

namespace {

// The report lists each watched value under the exact text passed to --watch, so the command and
// the checks build their keys from this one path.
const std::string kPopup = "mobileControls/PopupPanelWrapper";

struct StageRide {
    const char* name;
    const char* scene;
    const char* ride;
    double seconds;
};

class CandidateStageRide : public ::testing::TestWithParam<StageRide> {};

TEST_P(CandidateStageRide, TheScriptedKeyboardRideReachesTheSuccessPopup) {
    const StageRide& stage = GetParam();
    // Each stage gets a data folder named after its case, which keeps progress saved by one ride
    // out of another. The report goes to standard output and error output is dropped, so run.out
    // should hold JSON alone.
    std::string cmd = std::string(GORGELEAP_SIM) + " --scene " + stage.scene + " --seconds " +
                      std::to_string(stage.seconds) + " --input " + RIDES_DIR + "/" + stage.ride + " --data-dir " +
                      ::testing::TempDir() + "/" + stage.name + " --watch " + kPopup + ".active" + " --watch " + kPopup +
                      "/Popup_Panel/BTN_NEXT_STAGE.active" + " --watch rigid_bike/BikeController.crashed --report - 2>/dev/null";
    gorge::test::CommandOutput run = gorge::test::RunCommand(cmd);
    ASSERT_EQ(run.status, 0) << run.out;
    // With exceptions switched off, broken output yields a discarded value, and the next check can
    // fail with the text received.
    auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["errors"]["count"], 0) << report["errors"].dump();
    const auto& w = report["watched"];
    EXPECT_EQ(w[kPopup + ".active"], true);
    // An open popup is not proof enough, since a pause opens it too; the active next-stage button
    // marks success.
    EXPECT_EQ(w[kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active"], true);
    EXPECT_EQ(w["rigid_bike/BikeController.crashed"], false);
}

// The first text becomes both test name and folder name, so it must be unique and without spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Stages, CandidateStageRide,
                         ::testing::Values(StageRide{"SlidingWalls", "level13_candidate", "level13_finish.txt", 14},
                                           StageRide{"SpinningBars", "level10_candidate", "level10_finish.txt", 13.5},
                                           StageRide{"WildGorge", "level11_candidate", "level11_finish.txt", 13}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
