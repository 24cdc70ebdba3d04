/*
 * Turns script text into a list of events sorted by time. Each line is split into words: a time, a
 * kind, then whatever that kind needs. The first bad line ends the parse with its number in the
 * message. Key names are checked here, but object and field paths are passed on as written.
 * Reading from a file only loads the text and hands it to the same parser.
 */
#include "app/sim/SimInput.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/input/KeyNames.h"
#include "engine/scene_io/NearestName.h"

namespace gorge::sim {

std::optional<std::vector<SimEvent>> parseSimInput(const std::string& text, std::string& error) {
    std::vector<SimEvent> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cut before anything is parsed, so a '#' cannot be part of a value: `set a/B.c #fff` ends
        // up with no value and is refused.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        SimEvent e;
        e.line = number;
        std::string kind, action;
        if (!(words >> e.time)) {
            // A line left blank, or holding only a comment, is skipped but still counted. '\r'
            // counts as blank, for files with Windows line ends.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(number) + ": expected a time in seconds first";
            return std::nullopt;
        }
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (!(words >> kind)) return bad("expected 'key', 'pointer', 'set', 'tap', 'press' or 'release'");
        if (kind == "key") {
            if (!(words >> action >> e.key) || (action != "down" && action != "up")) return bad("expected 'key down|up NAME'");
            e.kind = action == "down" ? SimEvent::Kind::KeyDown : SimEvent::Kind::KeyUp;
            // The input module drops names it does not know; a typo would make a silent script.
            if (!keys::isKnown(e.key)) return bad("unknown key '" + e.key + "'" + didYouMean(e.key, keys::knownNames()));
        } else if (kind == "pointer") {
            if (!(words >> action >> e.x >> e.y)) return bad("expected 'pointer down|move|up X Y [ID]'");
            if (action == "down") e.kind = SimEvent::Kind::PointerDown;
            else if (action == "move") e.kind = SimEvent::Kind::PointerMove;
            else if (action == "up") e.kind = SimEvent::Kind::PointerUp;
            else return bad("expected 'pointer down|move|up X Y [ID]'");
            // The ID is optional: when the read finds nothing, pointerId is 0.
            words >> e.pointerId;
        } else if (kind == "set") {
            // The kind is not assigned because Set is SimEvent's default.
            if (!(words >> e.key)) return bad("expected 'set OBJECT/Component.field VALUE'");
            // Takes the rest of the line, so a value may hold spaces inside; blanks around it are
            // trimmed below.
            std::getline(words, e.value);
            e.value.erase(0, e.value.find_first_not_of(" \t"));
            while (!e.value.empty() && (e.value.back() == '\r' || e.value.back() == ' ')) e.value.pop_back();
            if (e.value.empty()) return bad("'set' needs a value");
        } else if (kind == "tap" || kind == "press" || kind == "release") {
            if (!(words >> e.key)) return bad("expected '" + kind + " OBJECT/PATH'");
            e.kind = kind == "tap" ? SimEvent::Kind::Tap : kind == "press" ? SimEvent::Kind::Press : SimEvent::Kind::Release;
        } else {
            return bad("unknown event '" + kind + "'");
        }
        events.push_back(e);
    }
    // ScriptPlayer looks only at the next event, so the order must be by time. The stable sort
    // keeps events of one moment in script order.
    std::stable_sort(events.begin(), events.end(), [](const SimEvent& a, const SimEvent& b) { return a.time < b.time; });
    return events;
}

std::optional<std::vector<SimEvent>> readSimInputFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read input file '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto events = parseSimInput(text.str(), error);
    if (!events) error = path + ": " + error;
    return events;
}

}  // namespace gorge::sim
