/*
 * Scales a canvas from its reference resolution to the screen, and keeps the list of live
 * canvases.
 */
#include <cmath>

#include "engine/core/LiveComponents.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace gorge {

// Listed as they come and go: the UI draws and hit-tests them every frame.
Canvas::Canvas() { liveComponents<Canvas>().Add(*this); }

Canvas::~Canvas() { liveComponents<Canvas>().Remove(*this); }

float Canvas::scaleFactor() const {
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    float logW = std::log2(static_cast<float>(Screen::width()) / rw);
    float logH = std::log2(static_cast<float>(Screen::height()) / rh);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms lets opposite ratios cancel: an 800x600 reference on a 1600x300
    // screen gives 1 and -1, so a match of 0.5 yields scale 1.
    return std::pow(2.0f, logW + (logH - logW) * m);
}

// The screen in canvas units; at match 0 that example has scale 2 and measures 800x150.
Rect Canvas::canvasRect() const {
    float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

GORGE_COMPONENT(Canvas) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace gorge
