#pragma once
// Scripted input for the sim: one timed event a line, '#' starts a comment.
//   1.5 key down W        2.0 key up W
//   3.0 pointer down 640 360     3.05 pointer move 700 360     3.1 pointer up 700 360
//   4.0 set gameScenario/controlHub.Vertical 1.0
//   5.0 tap mobileControls/accel      5.5 press mobileControls/left     6.0 release mobileControls/left
// tap, press and release put a finger on the middle of a UI object, as a player's thumb would.

#include <optional>
#include <string>
#include <vector>

namespace gorge::sim {

struct SimEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Set, Tap, Press, Release };
    double time = 0;
    Kind kind = Kind::Set;
    std::string key;       // key name, the field path for Set, the UI object for Tap, Press, Release
    float x = 0, y = 0;    // pointer position in screen pixels
    int pointerId = 0;
    std::string value;     // for Set
    int line = 0;
};

// Events sorted by time (stable); nullopt with "line N: ..." in `error` on a bad line.
std::optional<std::vector<SimEvent>> parseSimInput(const std::string& text, std::string& error);
// The same from a file; the error then starts with the file name.
std::optional<std::vector<SimEvent>> readSimInputFile(const std::string& path, std::string& error);

}  // namespace gorge::sim
