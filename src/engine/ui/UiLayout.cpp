/*
 * Resolves UI rectangles by recursion up the hierarchy: an object's anchors are applied to its
 * nearest laid-out ancestor, ending at a canvas or the whole screen. The result is in canvas units
 * with y up, and screenRectOf scales and flips it into pixels. The same hierarchy gives the
 * drawing order in forEachGraphic.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/LiveComponents.h"

namespace gorge::ui {

namespace {
Rect screenPixels() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Ancestors with neither a Canvas nor a RectTransform are skipped. RectTransform::rect() calls
// canvasRectOf again, which is what carries the recursion upwards.
Rect parentRectOf(const GameObject& go) {
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
        const GameObject& p = t->gameObject();
        if (auto c = p.GetComponent<Canvas>()) return c->canvasRect();
        if (auto rt = p.GetComponent<RectTransform>()) return rt->rect();
    }
    return screenPixels();
}

// An inactive object hides its whole subtree, but a disabled graphic hides only itself. An
// object's own graphics come before its children, so children are drawn over it.
void visitTree(const GameObject& go, const std::function<void(Graphic&)>& visit) {
    if (!go.activeSelf()) return;
    for (auto& g : go.GetComponents<Graphic>())
        if (g->enabled()) visit(*g);
    for (Transform* child : go.transform().children()) visitTree(child->gameObject(), visit);
}
}  // namespace

Rect canvasRectOf(const GameObject& go) {
    if (auto c = go.GetComponent<Canvas>()) return c->canvasRect();
    auto rt = go.GetComponent<RectTransform>();
    if (!rt) return parentRectOf(go);
    Rect parent = parentRectOf(go);
    float ax0 = parent.x + parent.width * rt->anchorMin.x, ay0 = parent.y + parent.height * rt->anchorMin.y;
    float ax1 = parent.x + parent.width * rt->anchorMax.x, ay1 = parent.y + parent.height * rt->anchorMax.y;
    // sizeDelta is added to the span between the anchors. In an 800 x 600 parent at the origin,
    // with anchors and pivot at 0.5, sizeDelta (200, 100) and anchoredPosition (0, 50), the pivot
    // lands on (400, 350) and the result is (300, 300, 200, 100).
    float w = ax1 - ax0 + rt->sizeDelta.x, h = ay1 - ay0 + rt->sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y;
    return {px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
}

float scaleOf(const GameObject& go) {
    auto c = go.GetComponentInParent<Canvas>();
    return c ? c->scaleFactor() : 1.0f;
}

Rect toScreen(const Rect& r, float s) {
    // The rectangle's top edge becomes its y: on a 1000 pixel high screen at scale 2, y 100 with
    // height 50 gives 1000 - 300 = 700.
    return {r.x * s, static_cast<float>(Screen::height()) - (r.y + r.height) * s, r.width * s, r.height * s};
}

Rect screenRectOf(const GameObject& go) {
    if (!go.GetComponentInParent<Canvas>()) {
        // Outside any canvas the rectangle is already in pixels, y up.
        Rect r = canvasRectOf(go);
        return toScreen(r, 1.0f);
    }
    return toScreen(canvasRectOf(go), scaleOf(go));
}

void forEachGraphic(const std::function<void(Graphic&)>& visit) {
    std::vector<Canvas*> canvases = liveComponents<Canvas>().Active();
    // A canvas nested in another is drawn as part of its parent's tree.
    std::erase_if(canvases, [](const Canvas* c) {
        const Transform* p = c->transform().parent();
        return p && p->gameObject().GetComponentInParent<Canvas>();
    });
    // The stable sort keeps canvases with equal sortingOrder in the order of the live list.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) visitTree(c->gameObject(), visit);
}

}  // namespace gorge::ui
