// The jump stages and the plain ridden headless through the real gorgeleap-sim binary with the
// keyboard scripts in rides/: each reaches the success popup with the bike still upright, so a
// change to a stage that makes a jump too long or a landing too hard fails here.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/CommandOutput.h"

namespace {

const std::string kPopup = "mobileControls/PopupPanelWrapper";

struct Ride {
    const char* scene;
    double seconds;  // a little past the success popup
};

class JumpStageRide : public ::testing::TestWithParam<Ride> {};

TEST_P(JumpStageRide, TheScriptedKeyboardRideReachesTheSuccessPopup) {
    const Ride& ride = GetParam();
    std::string scene = ride.scene;
    std::string cmd = std::string(GORGELEAP_SIM) + " --scene " + scene + " --seconds " + std::to_string(ride.seconds) +
                      " --input " + RIDES_DIR + "/" + scene + "_finish.txt --data-dir " + ::testing::TempDir() +
                      " --watch " + kPopup + ".active" + " --watch " + kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active" +
                      " --watch rigid_bike/BikeController.crashed --report - 2>/dev/null";
    gorge::test::CommandOutput run = gorge::test::RunCommand(cmd);
    ASSERT_EQ(run.status, 0) << run.out;
    auto report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["errors"]["count"], 0) << report["errors"].dump();
    auto w = report["watched"];
    EXPECT_EQ(w[kPopup + ".active"], true);
    EXPECT_EQ(w[kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active"], true);
    EXPECT_EQ(w["rigid_bike/BikeController.crashed"], false);
}

INSTANTIATE_TEST_SUITE_P(Stages, JumpStageRide,
                         ::testing::Values(Ride{"level7_slowjump_candidate", 17}, Ride{"level4_jump_jump_candidate", 17},
                                           Ride{"level6_jump_candidate", 20.5}, Ride{"level9_plane_wind", 18},
                                           Ride{"level5_jump_candidate", 24}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
