/*
 * Turns the command line into SimOptions, or stops at the first bad argument with a message. One
 * loop takes the words in turn and checks each value by itself. Rules that join several options
 * wait until the loop is over, because options may come in any order. The defaults that depend on
 * other options are filled in there too, and some of those steps build on earlier ones.
 */
#include "app/sim/SimArgs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/sim/ArgWords.h"

namespace gorge::sim {

const char* simUsage() {
    // Written by hand, apart from the parser: a new option needs a branch in parseSimArgs and a
    // mention here. parseSimArgs has no branch for the `components` and `props` forms.
    return "usage: gorgeleap-sim --scene NAME [--seconds S] [--dt 0.016667] [--data-dir DIR] [--config FILE]\n"
           "                     [--assets DIR] [--input FILE] [--watch OBJECT/PATH/Component.field]... [--report FILE|-]\n"
           "                     [--trace FILE.jsonl [--every SECONDS]] [--realtime]\n"
           "                     [--quality low|medium|high] [--resolution-scale 0.5..1]\n"
           "                     [--render WxH --screenshot FILE.png [--at SECONDS]...]  (several --at: FILE holds %t)\n"
           "                     [--record-audio FILE.wav] [--autopilot] [--seed N] [--repeat N]\n"
           "                     [--hide OBJECT/PATH]... [--no-gui]\n"

           "       gorgeleap-sim components   (every registered component as markdown: docs/components.md)\n"
           "       gorgeleap-sim props get KEY | set KEY VALUE | list  [--data-dir DIR] [--config FILE]\n";
}

std::string screenshotFileAt(const std::string& pattern, double seconds) {
    std::ostringstream t;
    t << seconds;
    std::string out = pattern;
    for (size_t at = out.find("%t"); at != std::string::npos; at = out.find("%t", at + t.str().size()))
        out.replace(at, 2, t.str());
    return out;
}

std::optional<SimOptions> parseSimArgs(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    bool everyGiven = false, secondsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures the loop's own i by reference, so that reading a value can move the loop past
        // that word.
        auto value = [&](std::string& out) { return optionValue(args, i, out, error); };
        std::string v;
        // A true result means the word was a graphics option, good or bad; the message in `error`
        // tells which.
        if (o.graphics.parse(args, i, error)) {
            if (!error.empty()) return std::nullopt;
        } else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--seconds") {
            if (!value(v) || !toDouble(v, o.seconds) || o.seconds < 0) { error = "--seconds needs a number >= 0"; return std::nullopt; }
            // Remembered apart from the value, since an explicit `--seconds 10` looks the same as
            // the default and must not become the autopilot's 180.
            secondsGiven = true;
        } else if (a == "--dt") {
            // A frame time of 0 would never move the game clock on.
            if (!value(v) || !toDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) { error = "--dt needs a number in (0, 1]"; return std::nullopt; }
        } else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--config") { if (!value(o.configFile)) return std::nullopt; }
        else if (a == "--input") { if (!value(o.inputFile)) return std::nullopt; }
        else if (a == "--watch") { if (!value(v)) return std::nullopt; o.watches.push_back(v); }
        else if (a == "--hide") { if (!value(v)) return std::nullopt; o.hidden.push_back(v); }
        else if (a == "--no-gui") o.noGui = true;
        else if (a == "--report") { if (!value(o.reportFile)) return std::nullopt; }
        else if (a == "--record-audio") { if (!value(o.recordAudio)) return std::nullopt; }
        else if (a == "--trace") { if (!value(o.traceFile)) return std::nullopt; }
        else if (a == "--every") {
            if (!value(v) || !toDouble(v, o.traceEvery) || o.traceEvery <= 0) { error = "--every needs seconds > 0"; return std::nullopt; }
            everyGiven = true;
        } else if (a == "--assets") {
            if (!value(o.assetsDir) || !isFolderOption(a, o.assetsDir, error)) return std::nullopt;
        } else if (a == "--realtime") o.realtime = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--seed") {
            double seed = 0;
            // Read as a double, which holds every 32-bit whole number exactly, so the tests are
            // exact and the cast below cannot overflow. 1.5 fails the floor test, 4294967296 the
            // range, and NaN the floor test too, as it equals nothing.
            if (!value(v) || !toDouble(v, seed) || seed < 0 || seed > 4294967295.0 || seed != std::floor(seed)) {
                error = "--seed needs a whole number 0..4294967295";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(seed);
        } else if (a == "--repeat") {
            double n = 0;
            // The first run counts: 3 means one run and two more.
            if (!value(v) || !toDouble(v, n) || n < 1 || n > 1000 || n != std::floor(n)) {
                error = "--repeat needs a whole number 1..1000";
                return std::nullopt;
            }
            o.repeats = static_cast<int>(n);
        }
        else if (a == "--render") {
            if (!value(v)) return std::nullopt;
            // Splits at the first 'x': "1280x720" gives 1280 and 720. atoi returns 0 where there
            // are no digits, so "x720" and "1280x" both fail the minimum of 16 below.
            size_t x = v.find('x');
            if (x == std::string::npos) { error = "--render needs WIDTHxHEIGHT"; return std::nullopt; }
            o.renderWidth = std::atoi(v.substr(0, x).c_str());
            o.renderHeight = std::atoi(v.substr(x + 1).c_str());
            if (o.renderWidth < 16 || o.renderHeight < 16 || o.renderWidth > 8192 || o.renderHeight > 8192) {
                error = "--render size must be 16..8192 on each side";
                return std::nullopt;
            }
        } else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--at") {
            double at = 0;
            if (!value(v) || !toDouble(v, at) || at < 0) { error = "--at needs seconds >= 0"; return std::nullopt; }
            o.screenshotTimes.push_back(at);
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.scene.empty()) {
        error = "--scene is required";
        return std::nullopt;
    }
    // Has to come before the default screenshot time at the end, which copies o.seconds: an
    // autopilot run without `--seconds` and `--at` takes its picture at 180.
    if (o.autopilot && !secondsGiven) o.seconds = 180;
    // Pictures, a trace or a recording would be written over by every run, and a paced run times nothing.
    if (o.repeats > 1 && (o.renderWidth > 0 || !o.screenshot.empty() || !o.traceFile.empty() || !o.recordAudio.empty() || o.realtime)) {
        error = "--repeat times headless runs: it goes with neither --render, --screenshot, --trace, --record-audio nor --realtime";
        return std::nullopt;
    }
    // Width 0 can only mean that `--render` was not given, since a given size is at least 16.
    if (!o.screenshot.empty() && o.renderWidth == 0) {
        o.renderWidth = 1280;
        o.renderHeight = 720;
    }
    // traceEvery has a default of 1, so only the flag shows that the option was used.
    if (everyGiven && o.traceFile.empty()) {
        error = "--every needs --trace FILE";
        return std::nullopt;
    }
    if (!o.screenshotTimes.empty() && o.screenshot.empty()) {
        error = "--at needs --screenshot FILE.png";
        return std::nullopt;
    }
    // Sorting comes first because std::unique drops only neighbouring duplicates: 5, 2, 5 becomes
    // 2, 5, 5 and then 2, 5.
    std::sort(o.screenshotTimes.begin(), o.screenshotTimes.end());
    o.screenshotTimes.erase(std::unique(o.screenshotTimes.begin(), o.screenshotTimes.end()), o.screenshotTimes.end());
    // Counted after duplicates are gone, so the same time given twice needs no "%t".
    if (o.screenshotTimes.size() > 1 && o.screenshot.find("%t") == std::string::npos) {
        error = "several --at need %t in the --screenshot name, or each picture overwrites the last";
        return std::nullopt;
    }
    // Without `--at` there is one picture, at the end of the run.
    if (!o.screenshot.empty() && o.screenshotTimes.empty()) o.screenshotTimes.push_back(o.seconds);
    return o;
}

}  // namespace gorge::sim
