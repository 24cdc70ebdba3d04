#include "engine/render/DepthSlices.h"

#include <algorithm>

namespace gorge::render {

namespace {
// Between a slice's far edge and the one behind it, a few steps of a 24-bit buffer: the far
// plane (the sun's disc) must stay in front of what the frame before left there.
constexpr double kGap = 1.0 / (1 << 20);
}  // namespace

DepthSlices::DepthSlices(int count) : count_(std::max(1, count)) {}

bool DepthSlices::BeginFrame() {
    current_ = next_;
    next_ = (next_ + 1) % count_;
    return current_ == 0;
}

DepthRange DepthSlices::RangeOf(int slice, int count) {
    count = std::max(1, count);
    slice = std::clamp(slice, 0, count - 1);
    const double n = count;
    return {(count - 1 - slice) / n, slice == 0 ? 1.0 : (count - slice) / n - kGap};
}

}  // namespace gorge::render
