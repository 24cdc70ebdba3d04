#include "engine/render/DrawSources.h"
#include "platform/reflect.h"

namespace gorge {

Light::Light() { render::liveLights().Add(*this); }

Light::~Light() { render::liveLights().Remove(*this); }

GORGE_COMPONENT(Light) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
    t.Field("shadowDistance", &Light::shadowDistance);
}

}  // namespace gorge
