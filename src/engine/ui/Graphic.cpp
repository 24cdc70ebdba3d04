// Graphic and the three kinds drawn on a canvas: Image, RawImage and Text.
#include "engine/ui/UiLayout.h"
#include "platform/reflect.h"

namespace gorge {

bool Graphic::hitTest(Vector2 screenPoint) const { return ui::screenRectOf(gameObject()).Contains(screenPoint); }

GORGE_COMPONENT(Graphic) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

GORGE_COMPONENT(Image) {
    t.inherit<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("fillAmount", &Image::fillAmount);
}

GORGE_COMPONENT(RawImage) {
    t.inherit<Graphic>();
    t.field("texture", &RawImage::texture);
    t.field("uvRect", &RawImage::uvRect);
}

GORGE_COMPONENT(Text) {
    t.inherit<Graphic>();
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("wrap", &Text::wrap);
    t.field("alignment", &Text::alignment);
}

}  // namespace gorge
