#include "engine/scene_io/NearestName.h"

#include <algorithm>
#include <cctype>

namespace gorge {

namespace {
// Edit distance in tenths: a changed letter costs 10, a change of case only 1, so "controlhub"
// finds "controlHub" before anything a letter away.
int distance(const std::string& a, const std::string& b) {
    std::vector<int> row(b.size() + 1), next(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j) * 10;
    for (size_t i = 1; i <= a.size(); ++i) {
        next[0] = static_cast<int>(i) * 10;
        for (size_t j = 1; j <= b.size(); ++j) {
            char x = a[i - 1], y = b[j - 1];
            int change = x == y ? 0 : std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)) ? 1 : 10;
            next[j] = std::min({row[j] + 10, next[j - 1] + 10, row[j - 1] + change});
        }
        std::swap(row, next);
    }
    return row[b.size()];
}
}  // namespace

std::string nearestName(const std::string& wanted, const std::vector<std::string>& known) {
    // A third of the letters may be wrong, at least two: beyond that it is a different name.
    const int limit = static_cast<int>(std::max<size_t>(2, wanted.size() / 3)) * 10;
    std::string best;
    int bestDistance = limit + 1;
    for (const std::string& name : known) {
        int d = distance(wanted, name);
        if (d < bestDistance && name != wanted) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}

std::string didYouMean(const std::string& wanted, const std::vector<std::string>& known) {
    std::string near = nearestName(wanted, known);
    return near.empty() ? std::string() : "; did you mean '" + near + "'?";
}

}  // namespace gorge
