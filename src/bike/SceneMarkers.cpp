#include "bike/SceneMarkers.h"

#include "bike/z_lock.h"

namespace gorge {

GORGE_COMPONENT(z_lock) {}
GORGE_COMPONENT(dust) {}
GORGE_COMPONENT(carScript) {
    t.field("wheelRR", &carScript::wheelRR);
    t.field("wheelRL", &carScript::wheelRL);
    t.field("enginePower", &carScript::enginePower);
    t.field("go", &carScript::go);
}

}  // namespace gorge
