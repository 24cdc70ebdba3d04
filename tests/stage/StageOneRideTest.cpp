// Stage 1 ridden headless through the real gorgeleap-sim binary with the input scripts kept in
// rides/: the goal opens the success form of the popup, and a fall into the river the failure
// form one second after the body enters the water.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/CommandOutput.h"

namespace {

const std::string kPopup = "mobileControls/PopupPanelWrapper";

nlohmann::json runStageOne(const std::string& ride, double seconds) {
    std::string cmd = std::string(GORGELEAP_SIM) + " --scene level3_wind_road_candidate --seconds " + std::to_string(seconds) +
                      " --input " + RIDES_DIR + "/" + ride + " --data-dir " + ::testing::TempDir() +
                      " --watch " + kPopup + ".active" +
                      " --watch " + kPopup + "/Popup_Panel/BTN_REGAME.active" +
                      " --watch " + kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active" +
                      " --watch " + kPopup + "/TxtElapsedTimePanel.active" +
                      " --watch " + kPopup + "/TxtElapsedTimePanel/TxtElapsedTime/Text.text" +
                      " --watch water_river/WaterBurstTrigger.latch" +
                      " --watch rigid_bike/BikeController.crashed --report - 2>/dev/null";
    gorge::test::CommandOutput run = gorge::test::RunCommand(cmd);
    EXPECT_EQ(run.status, 0) << run.out;
    auto report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["errors"]["count"], 0) << report["errors"].dump();
    return report["watched"];
}

}  // namespace

TEST(StageOne, TheScriptedKeyboardRideReachesTheSuccessPopup) {
    auto w = runStageOne("level3_finish.txt", 22);
    EXPECT_EQ(w[kPopup + ".active"], true);
    EXPECT_EQ(w[kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active"], true);
    EXPECT_EQ(w[kPopup + "/Popup_Panel/BTN_REGAME.active"], false);
    EXPECT_EQ(w[kPopup + "/TxtElapsedTimePanel.active"], true);
    // Well inside the two minutes a first ride should take.
    std::string time = w[kPopup + "/TxtElapsedTimePanel/TxtElapsedTime/Text.text"];
    EXPECT_EQ(time.substr(0, 6), "00:00:") << time;
    EXPECT_EQ(w["rigid_bike/BikeController.crashed"], false);
}

TEST(StageOne, AFallIntoTheRiverOpensTheFailurePopupOneSecondLater) {
    auto justBefore = runStageOne("level3_water_fall.txt", 1.9);
    EXPECT_EQ(justBefore["water_river/WaterBurstTrigger.latch"], false) << "the body should be in the water by now";
    EXPECT_EQ(justBefore[kPopup + ".active"], false);

    auto after = runStageOne("level3_water_fall.txt", 2.2);
    EXPECT_EQ(after[kPopup + ".active"], true);
    EXPECT_EQ(after[kPopup + "/Popup_Panel/BTN_REGAME.active"], true);
    EXPECT_EQ(after[kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active"], false);
    EXPECT_EQ(after[kPopup + "/TxtElapsedTimePanel.active"], false);
}
