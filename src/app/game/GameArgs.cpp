/*
 * Walks the words from left to right over a GameOptions that starts with its defaults, and gives
 * up at the first bad one. Rules that join several options are checked after the loop, so their
 * order on the command line does not matter. A repeated option replaces the earlier value, except
 * --watch, which adds to a list.
 */
#include "app/game/GameArgs.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace gorge::game {

const char* gameUsage() {
    return "usage: gorgeleap [--fullscreen] [--scene NAME] [--assets DIR]\n"
           "                 [--input FILE] [--trace FILE.jsonl [--every SECONDS] --watch OBJECT/Component.field...]\n";
}

std::optional<GameOptions> parseGameArgs(const std::vector<std::string>& args, std::string& error) {
    GameOptions o;
    bool everyGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Leaves i on the value, so the loop's own step goes to the next option. The value is
        // taken whatever it looks like: "--scene --help" asks for a scene named "--help".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
            std::error_code ec;
            if (!std::filesystem::is_directory(o.assetsDir, ec)) { error = "--assets: '" + o.assetsDir + "' is not a folder"; return std::nullopt; }
        } else if (a == "--input") { if (!value(o.inputFile)) return std::nullopt; }
        else if (a == "--trace") { if (!value(o.traceFile)) return std::nullopt; }
        else if (a == "--watch") { if (!value(v)) return std::nullopt; o.watches.push_back(v); }
        else if (a == "--every") {
            char* end = nullptr;
            if (!value(v)) return std::nullopt;
            o.traceEvery = std::strtod(v.c_str(), &end);
            // "0.5s" is refused because end stops on the "s"; "inf" parses to its end, so it takes
            // isfinite to refuse it.
            if (v.empty() || *end != '\0' || !std::isfinite(o.traceEvery) || o.traceEvery <= 0) { error = "--every needs seconds > 0"; return std::nullopt; }
            // traceEvery has a default, so its value alone cannot show that the option was given.
            everyGiven = true;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Reached only through an explicit empty value, since the default is "menu".
    if (o.scene.empty()) {
        error = "--scene needs a scene name";
        return std::nullopt;
    }
    // Half of a trace does nothing: say so rather than run without it.
    if ((everyGiven || !o.watches.empty()) && o.traceFile.empty()) {
        error = "--every and --watch need --trace FILE";
        return std::nullopt;
    }
    return o;
}

}  // namespace gorge::game
