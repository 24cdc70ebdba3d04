#include "sound/StoredVolume.h"

#include <algorithm>
#include <cmath>

#include "store/NumberText.h"
#include "store/PropertyDao.h"

namespace gorge::StoredVolume {

namespace {
const std::string kKey = "curr_volume";
}

float load() {
    auto stored = PropertyDao::getInstance().selectValue(kKey);
    if (!stored || stored->value2.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return 0.5f;
    auto parsed = NumberText::parseFloat(stored->value2);
    // "NaN" and "Infinity" parse, but no source can play at them: read them like any other junk.
    if (!parsed || !std::isfinite(*parsed)) return 0.0f;
    return *parsed;
}

void save(float volume) {
    // A slider whose range was set wider than 0..1 must not store a volume no source can play.
    float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    const std::string text = NumberText::general(clamped);
    // The menu's start sets its slider to the stored volume, which saves it straight back: a
    // write syncs the disk (milliseconds, hundreds on a busy one) before the menu's first frame.
    auto stored = PropertyDao::getInstance().selectValue(kKey);
    if (stored && stored->value2 == text) return;
    PropertyDao::getInstance().mergeInto(kKey, text);
}

}  // namespace gorge::StoredVolume
