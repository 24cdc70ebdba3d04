/*
 * Registers the trigger flag and the three surface material values through accessors returning
 * references, so one template serves each collider type that calls it while registering.
 */
#pragma once
// Scene fields every collider type shares.

#include "platform/physics.h"

namespace gorge {

template <class C>
void colliderFields(TypeBuilder<C>& t) {
    t.FieldAt("isTrigger", [](C& c) -> bool& { return c.isTrigger; });
    t.FieldAt("material.dynamicFriction", [](C& c) -> float& { return c.material.dynamicFriction; });
    t.FieldAt("material.staticFriction", [](C& c) -> float& { return c.material.staticFriction; });
    t.FieldAt("material.bounciness", [](C& c) -> float& { return c.material.bounciness; });
}

}  // namespace gorge
