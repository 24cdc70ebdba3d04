/*
 * Holds the set of key names that scripts, settings and events may use. The set is built on first
 * use and not changed afterwards, and isKnown, knownNames and require all read that one copy.
 */
#include "engine/input/KeyNames.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace gorge::keys {

namespace {
// Mouse button names are left out on purpose of lookups by key name: isKnown("Mouse0") is false.
std::unordered_set<std::string> buildTable() {
    std::unordered_set<std::string> t = {
        "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "Return", "Escape", "Backspace",
        "Tab", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
        "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "Minus", "Equals", "Comma", "Period",
        "Slash", "Backslash", "Semicolon", "Quote", "LeftBracket", "RightBracket", "BackQuote",
        "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod",
        "AC_BACK",
    };
    for (char c = 'A'; c <= 'Z'; ++c) t.insert(std::string(1, c));
    for (int d = 0; d <= 9; ++d) {
        t.insert("Alpha" + std::to_string(d));
        t.insert("Keypad" + std::to_string(d));
    }
    for (int f = 1; f <= 12; ++f) t.insert("F" + std::to_string(f));
    // Uses joystickButton itself, so the accepted names, JoystickButton0 to JoystickButton19,
    // cannot drift from the ones the input module builds.
    for (int b = 0; b < 20; ++b) t.insert(joystickButton(b));
    return t;
}
}  // namespace

std::string mouseButton(int button) { return "Mouse" + std::to_string(button); }
std::string joystickButton(int button) { return "JoystickButton" + std::to_string(button); }

const std::unordered_set<std::string>& table() {
    // A local static is ready whenever it is first asked for, even during the initialisation of
    // other globals.
    static const std::unordered_set<std::string> t = buildTable();
    return t;
}

bool isKnown(const std::string& name) { return table().count(name) > 0; }

std::vector<std::string> knownNames() {
    std::vector<std::string> names(table().begin(), table().end());
    // The set has no useful order. This is plain string order, so F10 comes before F2.
    std::sort(names.begin(), names.end());
    return names;
}

void require(const std::string& name) {
    if (!isKnown(name)) throw std::invalid_argument("Input key named '" + name + "' is unknown");
}

}  // namespace gorge::keys
