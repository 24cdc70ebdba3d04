#pragma once
// Command line of gorgeleap, the game in a window. Besides playing, a run can be scripted and
// traced with the sim tool's formats, so window tests drive the real window and read state back:
//   gorgeleap --scene level3_wind_road_candidate --input ride.txt
//             --trace out.jsonl --every 0.5 --watch Time.timeScale

#include <optional>
#include <string>
#include <vector>

namespace gorge::game {

struct GameOptions {
    bool fullscreen = false;
    std::string scene = "menu";
    std::string assetsDir;        // searched before the built-in assets
    std::string inputFile;        // timed events, as gorgeleap-sim --input
    std::string traceFile;        // watched values as JSON lines, as gorgeleap-sim --trace
    double traceEvery = 1;
    std::vector<std::string> watches;
    bool help = false;
};

// Parses argv (without the program name); nullopt with a message in `error` on bad arguments.
std::optional<GameOptions> parseGameArgs(const std::vector<std::string>& args, std::string& error);
const char* gameUsage();

}  // namespace gorge::game
