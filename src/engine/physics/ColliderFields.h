#pragma once
// Scene fields every collider type shares.

#include "platform/physics.h"

namespace gorge {

template <class C>
void colliderFields(TypeBuilder<C>& t) {
    t.fieldAt("isTrigger", [](C& c) -> bool& { return c.isTrigger; });
    t.fieldAt("material.dynamicFriction", [](C& c) -> float& { return c.material.dynamicFriction; });
    t.fieldAt("material.staticFriction", [](C& c) -> float& { return c.material.staticFriction; });
    t.fieldAt("material.bounciness", [](C& c) -> float& { return c.material.bounciness; });
}

}  // namespace gorge
