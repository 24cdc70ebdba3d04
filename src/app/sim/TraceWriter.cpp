#include "app/sim/TraceWriter.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/sim/FieldPath.h"

namespace gorge::sim {

TraceWriter::TraceWriter(const std::string& path, double everySeconds, std::vector<std::string> watches)
    : out_(path, std::ios::trunc), every_(everySeconds), watches_(std::move(watches)) {}

void TraceWriter::frameDone(double time) {
    constexpr double kSlack = 1e-9;
    if (!out_ || time + kSlack < nextAt_) return;
    // Microseconds are plenty, and keep frame-time sums such as 0.50001000000000001 readable.
    nlohmann::json line = {{"t", std::round(time * 1e6) / 1e6}, {"values", readWatches(watches_)}};
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    // From the sample grid, not from this frame, so that samples do not drift with the frame time.
    nextAt_ = (std::floor(time / every_ + kSlack) + 1) * every_;
}

}  // namespace gorge::sim
