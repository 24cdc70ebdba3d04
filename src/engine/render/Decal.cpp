#include "platform/reflect.h"
#include "platform/render.h"

namespace gorge {

GORGE_COMPONENT(Decal) {
    t.Field("size", &Decal::size);
    t.Field("color", &Decal::color);
    t.Field("texture", &Decal::texture);
}

}  // namespace gorge
