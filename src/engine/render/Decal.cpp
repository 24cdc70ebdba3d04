#include "platform/reflect.h"
#include "platform/render.h"

namespace gorge {

GORGE_COMPONENT(Decal) {
    t.field("size", &Decal::size);
    t.field("color", &Decal::color);
    t.field("texture", &Decal::texture);
}

}  // namespace gorge
