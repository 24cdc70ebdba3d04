#pragma once
// Command line of gorgeleap-sim, the headless runner and dev tool.

#include <optional>
#include <string>
#include <vector>

#include "app/common/GraphicsOptions.h"

namespace gorge::sim {

struct SimOptions {
    std::string scene;
    double seconds = 10;          // game seconds (frames x dt) to run
    double dt = 0.016667;         // fixed frame time
    std::string dataDir;
    std::string configFile;
    std::string inputFile;
    std::vector<std::string> watches;
    // Objects switched off after loading, and the OnGUI readouts: pictures without the HUD.
    std::vector<std::string> hidden;
    bool noGui = false;
    std::string reportFile;       // "-" = stdout
    std::string traceFile;        // the watched values as JSON lines, every traceEvery seconds
    double traceEvery = 1;
    std::string assetsDir;        // searched before the built-in assets
    std::string recordAudio;      // WAV file of the mixed sound of the run
    bool realtime = false;        // pace frames to the wall clock
    // Drive the stage with the autopilot until the goal, or the run's seconds (three minutes when
    // not given) run out.
    bool autopilot = false;
    std::optional<unsigned> seed;  // fixes the game's random numbers, so a run repeats exactly
    // Runs the same again, each from a fresh engine, and adds each run's timings and their medians
    // to the report: the simulation's speed without the process's start-up. Headless only.
    int repeats = 1;
    // Rendering (needs a display or EGL): "--render 1280x720 --screenshot out.png --at 2.5".
    // Several --at write a series; the file name then holds %t, replaced by the time.
    int renderWidth = 0, renderHeight = 0;
    std::string screenshot;
    std::vector<double> screenshotTimes;  // sorted
    app::GraphicsOptions graphics;  // default: medium, whatever the player stored
};

// The screenshot file for a time: "%t" in the pattern becomes the seconds ("shot-%t.png" -> "shot-2.5.png").
std::string screenshotFileAt(const std::string& pattern, double seconds);

// Parses argv (without the program name); nullopt with a message in `error` on bad arguments.
std::optional<SimOptions> parseSimArgs(const std::vector<std::string>& args, std::string& error);
const char* simUsage();

}  // namespace gorge::sim
