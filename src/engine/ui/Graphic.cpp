// Graphic and the three kinds drawn on a canvas: Image, RawImage and Text.
#include "engine/ui/UiLayout.h"
#include "platform/reflect.h"

namespace gorge {

// The test covers the whole layout rectangle in y-down screen pixels, so an Image drawn partly
// filled by fillAmount still answers over its full width. raycastTarget is not looked at here.
bool Graphic::HitTest(Vector2 screenPoint) const { return ui::screenRectOf(gameObject()).Contains(screenPoint); }

GORGE_COMPONENT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

// Inherit brings in the fields registered for Graphic, so color and raycastTarget are not listed
// again for the derived kinds.
GORGE_COMPONENT(Image) {
    t.Inherit<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("fillAmount", &Image::fillAmount);
}

GORGE_COMPONENT(RawImage) {
    t.Inherit<Graphic>();
    t.Field("texture", &RawImage::texture);
    t.Field("uvRect", &RawImage::uvRect);
}

GORGE_COMPONENT(Text) {
    t.Inherit<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("wrap", &Text::wrap);
    t.Field("alignment", &Text::alignment);
}

}  // namespace gorge
