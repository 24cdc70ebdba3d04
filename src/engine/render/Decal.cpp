#include "engine/render/DrawSources.h"
#include "platform/reflect.h"

namespace gorge {

Decal::Decal() { render::liveDecals().Add(*this); }

Decal::~Decal() { render::liveDecals().Remove(*this); }

GORGE_COMPONENT(Decal) {
    t.Field("size", &Decal::size);
    t.Field("color", &Decal::color);
    t.Field("texture", &Decal::texture);
}

}  // namespace gorge
