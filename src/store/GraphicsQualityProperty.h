#pragma once
// The player's graphics choice, kept in the property store like the volume: "graphics_quality"
// ("low", "medium", "high") and "graphics_resolution_scale" (decimal text, 0.5 to 1). The
// renderer cannot read properties itself, so the game reads them at start-up and hands them over.

#include <string>

#include "platform/render.h"

namespace gorge {

class GraphicsQualityProperty {
public:
    static inline const std::string kQualityKey = "graphics_quality";
    static inline const std::string kScaleKey = "graphics_resolution_scale";

    // Applies what is stored; a missing, damaged or unknown value leaves the default in place.
    static void Load();
    // Stores the choice and applies it at once.
    static void Save(GraphicsQuality quality, float resolutionScale);
};

}  // namespace gorge
