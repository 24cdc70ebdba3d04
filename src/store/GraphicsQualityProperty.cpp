/*
 * Carries the graphics choice between the property store and the renderer: Load hands over the two
 * stored values independently of each other, and Save applies the choice before storing it.
 */
#include "store/GraphicsQualityProperty.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "store/PropertyDao.h"

namespace gorge {

void GraphicsQualityProperty::Load() {
    PropertyDao& dao = PropertyDao::getInstance();
    GraphicsQuality q;
    if (auto stored = dao.selectValue(kQualityKey); stored && Graphics::ParseQuality(stored->value2, q))
        Graphics::setQuality(q);
    if (auto stored = dao.selectValue(kScaleKey)) {
        char* end = nullptr;
        float s = std::strtof(stored->value2.c_str(), &end);
        // Trailing text, like the x in "0.75x", and "inf" or "nan" leave the scale untouched.
        if (end && *end == '\0' && std::isfinite(s)) Graphics::setResolutionScale(s);
    }
}

void GraphicsQualityProperty::Save(GraphicsQuality quality, float resolutionScale) {
    Graphics::setQuality(quality);
    Graphics::setResolutionScale(resolutionScale);
    PropertyDao& dao = PropertyDao::getInstance();
    dao.mergeInto(kQualityKey, Graphics::QualityName(quality));
    char text[16];
    // Stores the scale the renderer reports after the call above, which need not equal the
    // argument.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(Graphics::resolutionScale()));
    dao.mergeInto(kScaleKey, text);
}

}  // namespace gorge
