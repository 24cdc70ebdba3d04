/*
 * Registers z_lock and dust without fields and carScript with its four, so that scenes can carry
 * them.
 */
#include "bike/SceneMarkers.h"

#include "bike/z_lock.h"

namespace gorge {

GORGE_COMPONENT(z_lock) {}
GORGE_COMPONENT(dust) {}
GORGE_COMPONENT(carScript) {
    t.Field("wheelRR", &carScript::wheelRR);
    t.Field("wheelRL", &carScript::wheelRL);
    t.Field("enginePower", &carScript::enginePower);
    t.Field("go", &carScript::go);
}

}  // namespace gorge
