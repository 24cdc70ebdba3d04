#pragma once
// Where a JSON text goes wrong, for scene and prefab authors: "line 12, column 7: syntax error
// while parsing object - unexpected '}'; expected string literal".

#include <string>

namespace gorge {

// Empty when the text parses.
std::string jsonSyntaxError(const std::string& text);

}  // namespace gorge
