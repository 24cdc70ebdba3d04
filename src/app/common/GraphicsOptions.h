#pragma once
// The graphics options both binaries take: "--quality low|medium|high" and
// "--resolution-scale 0.5..1". They override the stored choice for one run.

#include <optional>
#include <string>
#include <vector>

#include "platform/render.h"

namespace gorge::app {

struct GraphicsOptions {
    std::optional<GraphicsQuality> quality;
    std::optional<float> resolutionScale;

    // Takes args[i] (and its value, moving i past it) when it is a graphics option. Returns false
    // when args[i] is not one; sets `error` when it is one with a bad value.
    bool parse(const std::vector<std::string>& args, size_t& i, std::string& error);
    void apply() const;
    static const char* usage();
};

}  // namespace gorge::app
