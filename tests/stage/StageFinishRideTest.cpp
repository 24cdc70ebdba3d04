// Every stage ridden headless from start to goal through the real gorgeleap-sim binary, with the
// keyboard script kept in rides/<scene>_finish.txt: the success popup must open, without a crash
// and without an error in the log.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/CaseName.h"
#include "support/CommandOutput.h"

namespace {

const std::string kPopup = "mobileControls/PopupPanelWrapper";

// The scene name also picks the script file and the data directory, so a new entry needs a
// matching _finish.txt script in RIDES_DIR.
struct FinishRide {
    std::string scene;
    double seconds;  // a little past the popup opening
};

class StageFinish : public ::testing::TestWithParam<FinishRide> {};

TEST_P(StageFinish, TheScriptedRideReachesTheSuccessPopup) {
    const FinishRide& ride = GetParam();
    // Each scene gets a data directory of its own, so progress stored by one ride cannot reach
    // another. The report goes to standard output and standard error is dropped, which leaves
    // run.out as plain JSON for the parser.
    std::string cmd = std::string(GORGELEAP_SIM) + " --scene " + ride.scene + " --seconds " + std::to_string(ride.seconds) +
                      " --input " + RIDES_DIR + "/" + ride.scene + "_finish.txt --data-dir " + ::testing::TempDir() + "/" + ride.scene +
                      " --watch " + kPopup + ".active --watch " + kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active" +
                      " --watch rigid_bike/BikeController.crashed --report - 2>/dev/null";
    gorge::test::CommandOutput run = gorge::test::RunCommand(cmd);
    ASSERT_EQ(run.status, 0) << run.out;
    // With exceptions turned off, a malformed report comes back as discarded instead of throwing,
    // and the assertion ends the test before anything is looked up in it.
    auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["errors"]["count"], 0) << report["errors"].dump();
    const auto& w = report["watched"];
    // The failure form opens the same wrapper, so this alone does not prove a win; the next-stage
    // button tells the two forms apart.
    EXPECT_EQ(w[kPopup + ".active"], true);
    EXPECT_EQ(w[kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active"], true) << "the popup is not the success form";
    EXPECT_EQ(w["rigid_bike/BikeController.crashed"], false);
}

// A time shorter than the scripted ride would end the run before the popup opens.
INSTANTIATE_TEST_SUITE_P(Stages, StageFinish,
                         ::testing::Values(FinishRide{"level7_slowjump_candidate", 17}, FinishRide{"level13_candidate", 14},
                                           FinishRide{"level4_jump_jump_candidate", 17}, FinishRide{"level6_jump_candidate", 20.5},
                                           FinishRide{"level9_plane_wind", 18}, FinishRide{"level5_jump_candidate", 24},
                                           FinishRide{"level10_candidate", 13.5}, FinishRide{"level11_candidate", 13},
                                           FinishRide{"level12_candidate", 40.5},
                                           FinishRide{"wood_windingroad", 25.5}, FinishRide{"level2_wood_winding", 29}),
                         [](const auto& info) { return gorge::test::CaseName(info.param.scene); });

}  // namespace
