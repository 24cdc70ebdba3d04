#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"

using namespace gorge;

namespace {
// Runs `write` with the log going to a fresh file only; the file's lines once it is closed.
template <class F>
std::vector<std::string> loggedLines(F&& write) {
    auto path = std::filesystem::temp_directory_path() / ("gorgeleap-logtest-" + std::to_string(getpid()) + ".log");
    std::filesystem::remove(path);
    Log::setQuiet(true);
    Log::setFile(path.string());
    write();
    Log::setFile("");  // closing writes the counts still open
    Log::setQuiet(false);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    return lines;
}
}  // namespace

TEST(Log, FoldsALineThatKeepsComingButTellsListenersEveryOne) {
    int heard = 0;
    int id = Log::AddListener([&](LogLevel, std::string_view, std::string_view) { ++heard; });
    auto lines = loggedLines([] {
        for (int i = 0; i < 250; ++i) Log::Error("Stage", "no object named 'gameScenario'");
        Log::Warn("Stage", "no object named 'gameScenario'");  // the same words at another level: a line of its own
        Log::Info("Stage", "restarted");
    });
    Log::RemoveListener(id);
    const std::vector<std::string> expected{
        "error Stage: no object named 'gameScenario'",
        "warning Stage: no object named 'gameScenario'",
        "info Stage: restarted",
        "error Stage: no object named 'gameScenario' ... repeated 249 times",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(heard, 252);
}

TEST(Log, FoldsACycleOfFaultsFromSeveralComponents) {
    // A stage without its control record: each component that needs it fails every frame.
    auto lines = loggedLines([] {
        for (int frame = 0; frame < 100; ++frame) {
            Log::Error("Engine", "BikeController.FixedUpdate on 'rigid_bike': the reference is not set");
            Log::Error("Engine", "ButtonControl.Update on 'mobileControls': the reference is not set");
            if (frame == 0) Log::Info("Stage", "started");
        }
    });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "info Stage: started");
    std::vector<std::string> counts(lines.begin() + 3, lines.end());
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts[0], "error Engine: BikeController.FixedUpdate on 'rigid_bike': the reference is not set ... repeated 99 times");
    EXPECT_EQ(counts[1], "error Engine: ButtonControl.Update on 'mobileControls': the reference is not set ... repeated 99 times");
}
