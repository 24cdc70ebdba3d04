/*
 * parse claims options one at a time from a caller's argument loop, and apply passes on only those
 * that were given, so an absent option leaves the current setting alone.
 */
#include "app/common/GraphicsOptions.h"

#include <cmath>
#include <cstdlib>

namespace gorge::app {

bool GraphicsOptions::parse(const std::vector<std::string>& args, size_t& i, std::string& error) {
    const std::string& a = args[i];
    if (a != "--quality" && a != "--resolution-scale") return false;
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        // Still true, because the word was recognised; the caller has to look at error as well.
        return true;
    }
    const std::string& v = args[++i];
    if (a == "--quality") {
        GraphicsQuality q;
        if (Graphics::ParseQuality(v, q)) quality = q;
        else error = "--quality needs low, medium or high";
    } else {
        char* end = nullptr;
        float s = std::strtof(v.c_str(), &end);
        // The end check refuses trailing text: "0.75x" fails although strtof reads 0.75 from it.
        if (!v.empty() && end && *end == '\0' && std::isfinite(s) && s >= 0.5f && s <= 1.0f) resolutionScale = s;
        else error = "--resolution-scale needs a number from 0.5 to 1";
    }
    return true;
}

void GraphicsOptions::apply() const {
    if (quality) Graphics::setQuality(*quality);
    if (resolutionScale) Graphics::setResolutionScale(*resolutionScale);
}

const char* GraphicsOptions::usage() { return "[--quality low|medium|high] [--resolution-scale 0.5..1]"; }

}  // namespace gorge::app
