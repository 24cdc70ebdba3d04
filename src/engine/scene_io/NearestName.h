#pragma once
// Suggestions for misspelt names in scene files and tool paths ("BoxColider" -> "BoxCollider").

#include <string>
#include <vector>

namespace gorge {

// The known name closest to `wanted` by edits (case differences count little), or empty when
// none is close enough to be a likely typo.
std::string nearestName(const std::string& wanted, const std::vector<std::string>& known);
// "; did you mean 'X'?" for the nearest name, or empty.
std::string didYouMean(const std::string& wanted, const std::vector<std::string>& known);

}  // namespace gorge
