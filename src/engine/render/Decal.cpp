/*
 * A decal enters the live list when constructed and leaves it when destroyed; three fields are
 * registered by name.
 */
#include "engine/core/LiveComponents.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace gorge {

Decal::Decal() { liveComponents<Decal>().Add(*this); }

Decal::~Decal() { liveComponents<Decal>().Remove(*this); }

GORGE_COMPONENT(Decal) {
    t.Field("size", &Decal::size);
    t.Field("color", &Decal::color);
    t.Field("texture", &Decal::texture);
}

}  // namespace gorge
