/*
 * Lower-cases an axis name so that callers can compare it in any letter case.
 */
#include "level/AxisName.h"

#include <algorithm>
#include <cctype>

namespace gorge {

std::string LowerAxisName(const std::string& axis) {
    std::string out = axis;
    // The unsigned char parameter matters: std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace gorge
