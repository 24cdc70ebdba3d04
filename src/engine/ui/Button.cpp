/*
 * Tints the button's Image while it is pressed and invokes onClick on a click.
 */
#include "platform/reflect.h"
#include "platform/ui.h"

namespace gorge {

void Button::OnPointerDown(PointerEventData&) {
    // A second press must not get through, or it would save the tinted colour as the normal one.
    if (!interactable || pressed_) return;
    pressed_ = true;
    if (auto img = GetComponent<Image>()) {
        normalColor_ = img->color;
        img->color = Color(normalColor_.r * pressedTint.r, normalColor_.g * pressedTint.g, normalColor_.b * pressedTint.b,
                           normalColor_.a * pressedTint.a);
    }
}

void Button::OnPointerUp(PointerEventData&) {
    // The release ignores interactable, so a button disabled while held still gets its colour
    // back.
    if (!pressed_) return;
    pressed_ = false;
    if (auto img = GetComponent<Image>()) img->color = normalColor_;
}

void Button::OnPointerClick(PointerEventData&) {
    if (interactable) onClick.Invoke();
}

GORGE_COMPONENT(Button) {
    t.Field("onClick", &Button::onClick);
    t.Field("interactable", &Button::interactable);
    t.Field("pressedTint", &Button::pressedTint);
}

}  // namespace gorge
