/*
 * Start records the image's colour and the rect's size as the resting look. Update then polls
 * keys, the left mouse button and touches each frame, and applies either that look or the held
 * one.
 */
#include "stage/HeldButtonLook.h"

#include "platform/input.h"
#include "platform/reflect.h"

namespace gorge {

void HeldButtonLook::Start() {
    image_ = GetComponent<Image>();
    rect_ = GetComponent<RectTransform>();
    restColor_ = image_->color;
    restSize_ = rect_->sizeDelta;
}

bool HeldButtonLook::pointerOnMe(Vector2 screenPoint) const {
    Ref<GameObject> hit = EventSystem::Raycast(screenPoint);
    // The ray may hit a child of the button, so the walk up the parents counts that as a hit on
    // the button too.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return true;
    return false;
}

void HeldButtonLook::Update() {
    bool held = false;
    for (const std::string& key : keys) held = held || Input::GetKey(key);
    if (!held && Input::GetMouseButton(0)) held = pointerOnMe(Input::mousePosition());
    for (int i = 0; !held && i < Input::touchCount(); ++i) {
        Touch touch = Input::GetTouch(i);
        held = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled && pointerOnMe(touch.position);
    }
    held_ = held;
    image_->color = held ? heldColor : restColor_;
    // The size is worked out from restSize_, so growth does not add up: 100 wide at 1.1 stays 110
    // while held.
    rect_->sizeDelta = held ? restSize_ * heldGrow : restSize_;
}

GORGE_COMPONENT(HeldButtonLook) {
    t.Field("keys", &HeldButtonLook::keys);
    t.Field("heldColor", &HeldButtonLook::heldColor);
    t.Field("heldGrow", &HeldButtonLook::heldGrow);
}

}  // namespace gorge
