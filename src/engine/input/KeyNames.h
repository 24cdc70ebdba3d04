#pragma once
// The key names of platform/input.h.

#include <string>
#include <vector>

namespace gorge::keys {

bool isKnown(const std::string& name);
// Every key name, sorted (for suggestions when a script names a key that does not exist).
std::vector<std::string> knownNames();
// Throws std::invalid_argument naming the key when it is not one of ours.
void require(const std::string& name);
// Internal names for the mouse buttons in the key table ("Mouse0".."Mouse2").
std::string mouseButton(int button);
std::string joystickButton(int button);

}  // namespace gorge::keys
