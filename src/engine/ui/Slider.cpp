/*
 * Keeps a slider's value within its range and mirrors it in the anchors of the fill and handle.
 * Pointer presses and drags become a fraction of the track, while setValue clamps, redraws and
 * then notifies listeners. Awake follows the same path but stays silent.
 */
#include <algorithm>
#include <cmath>

#include "platform/reflect.h"
#include "platform/ui.h"

namespace gorge {

namespace {
// The bounds are sorted first because std::clamp requires low <= high, and minValue may exceed
// maxValue.
float clampValue(const Slider& s, float v) {
    float lo = std::min(s.minValue, s.maxValue), hi = std::max(s.minValue, s.maxValue);
    v = std::clamp(v, lo, hi);
    return s.wholeNumbers ? std::round(v) : v;
}
}  // namespace

void Slider::setValue(float v) {
    // NaN would pass the equality check below and be stored, since it compares unequal to
    // everything.
    if (!std::isfinite(v)) return;
    float next = clampValue(*this, v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (next == value) return;
    value = next;
    updateVisuals();
    onValueChanged.Invoke(MethodArg{value});
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed ranges work too: min 10, max 0 and value 4 give -6 / -10 = 0.6.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Awake() {
    // The scene's value is taken as it stands, without running the action.
    value = clampValue(*this, value);
    updateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) { fromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { fromPointer(e); }

void Slider::fromPointer(const PointerEventData& e) {
    // The fill area (the fill's parent) is the track when there is one; else the slider itself.
    Rect track = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->screenRect() : Rect{};
    if (fillRect) {
        // The fill itself cannot serve as the track, because its width changes with the value.
        const Transform* p = fillRect->transform().parent();
        if (p && p->gameObject().GetComponent<RectTransform>()) track = p->gameObject().GetComponent<RectTransform>()->screenRect();
    }
    if (track.width <= 0) return;
    setNormalizedValue(std::clamp((e.position.x - track.x) / track.width, 0.0f, 1.0f));
}

// Only the x anchors move; the y anchors keep what the scene gave them.
void Slider::updateVisuals() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, fillRect->anchorMin.y};
        fillRect->anchorMax = {t, fillRect->anchorMax.y};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, handleRect->anchorMin.y};
        handleRect->anchorMax = {t, handleRect->anchorMax.y};
    }
}

GORGE_COMPONENT(Slider) {
    t.Field("value", &Slider::value);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
}

}  // namespace gorge
