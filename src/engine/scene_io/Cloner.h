#pragma once
// Copies an object tree with all registered components and their fields. References that point
// into the copied tree are moved to the copy; references outside it are kept.

#include "platform/object.h"

namespace gorge {

// The copy (named original + "(Clone)") is not awoken yet.
GameObject& cloneTree(const GameObject& original, Transform* parent);

}  // namespace gorge
