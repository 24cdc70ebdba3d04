/*
 * Turns pointer events into callbacks on UI objects. Each event is hit-tested against the
 * graphics, and the object hit, or its nearest ancestor with a suitable handler, receives the
 * callback. A state kept per pointer id carries the press, drag and click targets from Down
 * through Move to Up. Targets are held as Refs because a callback may destroy them between or
 * during events.
 */
#include "engine/ui/EventSystem.h"

#include <string_view>

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenState.h"
#include "engine/ui/UiLayout.h"

namespace gorge {

namespace {

// A disabled Behaviour does not count, so the search in findHandler goes on to the parents; a
// component that is no Behaviour only has to be alive.
template <class H>
bool hasHandler(const GameObject& go) {
    for (auto& c : go.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (c->alive() && dynamic_cast<H*>(c.get()) && (!b || b->isActiveAndEnabled())) return true;
    }
    return false;
}

// The first object from `from` up through its parents that handles H.
template <class H>
GameObject* findHandler(GameObject* from) {
    for (GameObject* go = from; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
        if (hasHandler<H>(*go)) return go;
    return nullptr;
}

// Calls every H on the object; components added or destroyed by a callback do not disturb the walk.
template <class H, class F>
void execute(GameObject* go, std::string_view callback, F&& call) {
    if (!go) return;
    // The targets are collected first and checked again just before each call, since an earlier
    // callback may have destroyed or disabled a later one.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.getOrNull();
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!c || (b && !b->isActiveAndEnabled())) continue;
        guarded(c, callback, [&] { call(*dynamic_cast<H*>(c)); });
    }
}

std::unique_ptr<EngineModule> makeUi(const RuntimeOptions&) { return std::make_unique<UiEventSystem>(); }
// The variable exists so that its initialiser registers the module during static initialisation.
[[maybe_unused]] const bool registered = registerModuleFactory(70, "UI", makeUi);

}  // namespace

namespace EventSystem {
Ref<GameObject> Raycast(Vector2 p) {
    GameObject* top = nullptr;
    ui::forEachGraphic([&](Graphic& g) {
        // Each hit replaces the one before, so the last graphic visited wins.
        if (g.raycastTarget && g.HitTest(p)) top = &g.gameObject();
    });
    return Ref<GameObject>(top);
}

bool IsPointerOverGameObject(int pointerId) {
    auto* input = InputSystem::instance();
    return input && Raycast(input->pointerPosition(pointerId)).valid();
}
}  // namespace EventSystem

void UiEventSystem::beginFrame() {
    auto* input = InputSystem::instance();
    if (!input) return;
    for (const PointerEvent& e : input->pointerEvents()) handle(e);
}

void UiEventSystem::beginGui() { ui::clearGuiRecord(); }

void UiEventSystem::handle(const PointerEvent& e) {
    // A pointer id seen for the first time gets a fresh state here.
    PointerState& s = pointers_[e.id];
    PointerEventData& d = s.data;
    d.pointerId = e.id;
    d.delta = e.position - d.position;
    d.position = e.position;
    Ref<GameObject> hit = EventSystem::Raycast(e.position);
    d.pointerEnter = hit;

    switch (e.phase) {
        case PointerPhase::Down: {
            s.down = true;
            // The pointer may have last been seen elsewhere, so the jump to the press point is not
            // reported as movement.
            d.delta = {};
            d.pressPosition = e.position;
            d.dragging = false;
            GameObject* press = findHandler<IPointerDownHandler>(hit.getOrNull());
            GameObject* click = findHandler<IPointerClickHandler>(hit.getOrNull());
            // An object that handles only clicks still counts as pressed, so that a drag on
            // another object can cancel its click.
            d.pointerPress = Ref<GameObject>(press ? press : click);
            d.pointerDrag = Ref<GameObject>(findHandler<IDragHandler>(hit.getOrNull()));
            s.clickTarget = Ref<GameObject>(click);
            execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            break;
        }
        case PointerPhase::Move: {
            if (!s.down) break;
            GameObject* drag = d.pointerDrag.getOrNull();
            if (!drag) break;
            if (!d.dragging) {
                // The distance is measured from the press point, not from the last event, so slow
                // movement adds up until it starts a drag. The event that crosses the threshold
                // sends both OnBeginDrag and OnDrag.
                if ((e.position - d.pressPosition).magnitude() < kDragThreshold) break;
                d.dragging = true;
                // A drag that another object handles ends the press: that object gets its up
                // now and no click (a button inside something that scrolls).
                GameObject* press = d.pointerPress.getOrNull();
                if (press && press != drag) {
                    execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                    d.pointerPress.reset();
                    s.clickTarget.reset();
                }
                execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            }
            execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
            break;
        }
        case PointerPhase::Up: {
            // An Up without a known Down is ignored, for example when a scene unload cleared the
            // states in between.
            if (!s.down) break;
            s.down = false;
            GameObject* press = d.pointerPress.getOrNull();
            execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            GameObject* click = s.clickTarget.getOrNull();
            // A click needs the release to resolve to the same handler as the press, not to the
            // same graphic: pressing a button's label and releasing on its background still
            // clicks. A drag handled by the pressed object itself does not prevent the click.
            if (click && findHandler<IPointerClickHandler>(hit.getOrNull()) == click)
                execute<IPointerClickHandler>(click, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            if (d.dragging) {
                if (GameObject* drag = d.pointerDrag.getOrNull())
                    execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            }
            // The targets are cleared only after the last callback, because the handlers above can
            // still read them from the event data.
            d.dragging = false;
            d.pointerPress.reset();
            d.pointerDrag.reset();
            s.clickTarget.reset();
            break;
        }
    }
}

}  // namespace gorge
