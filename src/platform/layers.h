#pragma once
// Physics layers: 32 of them, named in assets/config/physics.json (or a scene's "physics"
// settings). An object's layer is GameObject::layer(); LayerMask (platform/reflect.h) is a bitmask
// of layers.

#include <initializer_list>
#include <string>

#include "platform/reflect.h"

namespace gorge::Layers {

inline constexpr int kCount = 32;

// Built-in layers; the names of the others come from the settings.
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;

// Layer index of a name, -1 when no layer has it.
int NameToLayer(const std::string& name);
// Name of a layer, "" when it has none or the index is out of range.
std::string LayerToName(int layer);
// Mask of the named layers; unknown names are skipped.
LayerMask GetMask(std::initializer_list<std::string> names);

}  // namespace gorge::Layers
