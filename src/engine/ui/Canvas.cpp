#include <cmath>

#include "engine/core/LiveComponents.h"
#include "engine/ui/CanvasList.h"
#include "platform/reflect.h"

namespace gorge {

namespace {
LiveComponents<Canvas>& liveCanvases() {
    static LiveComponents<Canvas> canvases;
    return canvases;
}
}  // namespace

std::vector<Canvas*> ui::activeCanvases() { return liveCanvases().Active(); }

Canvas::Canvas() { liveCanvases().Add(*this); }

Canvas::~Canvas() { liveCanvases().Remove(*this); }

float Canvas::scaleFactor() const {
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    float logW = std::log2(static_cast<float>(Screen::width()) / rw);
    float logH = std::log2(static_cast<float>(Screen::height()) / rh);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, logW + (logH - logW) * m);
}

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
