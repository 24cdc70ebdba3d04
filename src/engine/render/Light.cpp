#include "engine/core/LiveComponents.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace gorge {

Light::Light() { liveComponents<Light>().Add(*this); }

Light::~Light() { liveComponents<Light>().Remove(*this); }

GORGE_COMPONENT(Light) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
    t.Field("shadowDistance", &Light::shadowDistance);
}

}  // namespace gorge
