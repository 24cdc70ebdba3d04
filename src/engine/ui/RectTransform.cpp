/*
 * Answers a RectTransform's geometry questions by handing its object to the layout functions,
 * which walk up the hierarchy on each call, so no rectangle is cached here.
 */
#include "engine/ui/UiLayout.h"
#include "platform/reflect.h"

namespace gorge {

Rect RectTransform::rect() const { return ui::canvasRectOf(gameObject()); }
Rect RectTransform::screenRect() const { return ui::screenRectOf(gameObject()); }
Ref<Canvas> RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
    if (!canvas()) return false;
    float s = ui::scaleOf(gameObject());
    Rect r = rect();
    // Pixels become canvas units with y flipped: at scale 2 and screen height 1000, (200, 300)
    // becomes (100, 350). The next line measures that from the pivot's position.
    Vector2 canvasPoint{screenPoint.x / s, (static_cast<float>(Screen::height()) - screenPoint.y) / s};
    local = {canvasPoint.x - (r.x + r.width * pivot.x), canvasPoint.y - (r.y + r.height * pivot.y)};
    return true;
}

GORGE_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace gorge
