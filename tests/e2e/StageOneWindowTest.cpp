// Stage 1 in the game window itself: key presses and a finger on the touch throttle go through
// the real window's input, and the game's own trace says what happened.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const std::string kPopup = "mobileControls/PopupPanelWrapper";

struct Sample {
    double t;
    nlohmann::json values;
};

std::vector<Sample> readTrace(const fs::path& file) {
    std::vector<Sample> samples;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) samples.push_back({j["t"].get<double>(), j["values"]});
    }
    return samples;
}

// Runs the game on stage 1 with a script until its trace has reached `seconds` of the game's own
// clock (a loaded machine starts the window slowly), and reads the trace back.
std::vector<Sample> playStageOne(const std::string& script, double seconds) {
    fs::path dir = fs::path(::testing::TempDir()) / ("gorge_stage1_window_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << script;
    std::string watches;
    for (const char* w : {"Time.timeScale", "rigid_bike/Transform.position"}) watches += std::string(" --watch ") + w;
    for (const std::string& w : {kPopup + ".active", kPopup + "/Popup_Panel/BTN_REGAME.active",
                                 kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active", kPopup + "/TxtElapsedTimePanel.active",
                                 kPopup + "/Popup_Panel/Title/TitleText/Text.text"})
        watches += " --watch " + w;
    // SDL and Mesa leave allocations behind at exit that the leak checker cannot attribute.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" + dir.string() + " " + GORGELEAP_GAME_EXE +
                      " --scene level3_wind_road_candidate --input " + (dir / "input.txt").string() + " --trace " +
                      (dir / "trace.jsonl").string() + " --every 0.1" + watches + " >/dev/null 2>&1 & echo $!";
    FILE* p = popen(cmd.c_str(), "r");
    int pid = 0;
    EXPECT_TRUE(p && fscanf(p, "%d", &pid) == 1) << cmd;
    if (p) pclose(p);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    std::vector<Sample> samples;
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        samples = readTrace(dir / "trace.jsonl");
        if (!samples.empty() && samples.back().t >= seconds) break;
        if (kill(pid, 0) != 0) break;  // the game ended on its own
    }
    EXPECT_EQ(kill(pid, 0), 0) << "the game should still be running";
    if (pid > 0) kill(pid, SIGTERM);
    for (int i = 0; i < 50 && pid > 0 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fs::remove_all(dir);
    return samples;
}

// The last sample at or before `t`.
const nlohmann::json& at(const std::vector<Sample>& samples, double t) {
    static const nlohmann::json none;
    const nlohmann::json* found = &none;
    for (const Sample& s : samples)
        if (s.t <= t) found = &s.values;
    return *found;
}

}  // namespace

TEST(StageOneWindow, EscapePausesAndResumesAndTheTouchThrottleDrives) {
    // Each key is held for several frames even when a loaded machine draws only a few a second.
    auto samples = playStageOne("2.0 key down Escape\n2.4 key up Escape\n"
                                "3.6 key down Escape\n4.0 key up Escape\n"
                                "4.8 press mobileControls/accel\n7.8 release mobileControls/accel\n",
                                8.6);
    // A frame at most every tenth of a second is traced; a loaded machine draws fewer.
    ASSERT_GT(samples.size(), 15u) << "the game should have traced its run";

    const auto& running = at(samples, 1.8);
    EXPECT_EQ(running["Time.timeScale"], 1.0);
    EXPECT_EQ(running[kPopup + ".active"], false);

    const auto& paused = at(samples, 3.2);
    EXPECT_EQ(paused["Time.timeScale"], 0.0);
    EXPECT_EQ(paused[kPopup + ".active"], true);
    EXPECT_EQ(paused[kPopup + "/Popup_Panel/BTN_REGAME.active"], true);
    EXPECT_EQ(paused[kPopup + "/Popup_Panel/BTN_NEXT_STAGE.active"], false);
    EXPECT_EQ(paused[kPopup + "/TxtElapsedTimePanel.active"], false);
    EXPECT_EQ(paused[kPopup + "/Popup_Panel/Title/TitleText/Text.text"], "PAUSED");

    const auto& resumed = at(samples, 4.6);
    EXPECT_EQ(resumed["Time.timeScale"], 1.0);
    EXPECT_EQ(resumed[kPopup + ".active"], false);

    double startZ = resumed["rigid_bike/Transform.position"][2].get<double>();
    double laterZ = at(samples, 8.5)["rigid_bike/Transform.position"][2].get<double>();
    EXPECT_GT(laterZ - startZ, 5.0) << "three seconds on the throttle should carry the bike well up the road";
}
