/*
 * Pins how the log folds equal neighbouring lines into a count in its file while listeners still
 * hear each call. The test writes to a temporary file, closes it, reads it back line by line and
 * compares it with the full expected text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"

using namespace gorge;

TEST(Log, FoldsBackToBackRepeatsButTellsListenersEveryLine) {
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    auto path = std::filesystem::temp_directory_path() / ("gorgeleap-logtest-" + std::to_string(getpid()) + ".log");
    std::filesystem::remove(path);
    int heard = 0;
    int id = Log::AddListener([&](LogLevel, std::string_view, std::string_view) { ++heard; });
    Log::setQuiet(true);
    Log::setFile(path.string());
    for (int i = 0; i < 250; ++i) Log::Error("Stage", "no object named 'gameScenario'");
    Log::Warn("Stage", "no object named 'gameScenario'");  // same words, other level: a new line
    Log::Info("Stage", "restarted");
    Log::Info("Stage", "restarted");
    Log::setFile("");  // closing writes the count still open
    Log::setQuiet(false);
    Log::RemoveListener(id);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // A line is written at its first occurrence and the count covers only the rest, so 250 equal
    // errors give one line plus 249 repeats.
    const std::vector<std::string> expected{
        "error Stage: no object named 'gameScenario'",
        "... repeated 249 times",
        "warning Stage: no object named 'gameScenario'",
        "info Stage: restarted",
        "... repeated 1 time",
    };
    EXPECT_EQ(lines, expected);
    // 250 errors, 1 warning and 2 infos.
    EXPECT_EQ(heard, 253);
    std::filesystem::remove(path);
}
