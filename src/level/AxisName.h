#pragma once
// Axis names as the movers read them: some compare after lower-casing, Rotate compares exactly.

#include <string>

namespace gorge {

std::string LowerAxisName(const std::string& axis);

}  // namespace gorge
