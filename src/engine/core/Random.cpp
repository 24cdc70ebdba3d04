#include "platform/random.h"

#include <random>

namespace gorge::Random {
namespace {

std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

}  // namespace

float value() {
    // Dividing by the largest draw, not by one past it, is what puts both ends in the range.
    return static_cast<float>(static_cast<double>(generator()()) / static_cast<double>(std::mt19937::max()));
}

float Range(float min, float max) {
    if (!(max > min)) return min;
    float v = min + (max - min) * value();
    return v > max ? max : v;
}

void InitState(unsigned seed) { generator().seed(seed); }

}  // namespace gorge::Random
