#pragma once
// Limits on what outside data (scene and prefab files, records, remote answers, settings) may ask
// of the engine. Each is refused with one error naming the limit; a scene load that hits one is
// rolled back like any other bad scene.

#include <cstddef>
#include <string>
#include <string_view>

namespace gorge::Limits {

// The deepest nesting of arrays and objects accepted in any JSON the game reads. The game's own
// files stay below 20; writing a value back out (in messages, copies) recurses once per level,
// so deeper text is refused before it is parsed.
inline constexpr int kMaxJsonNestingDepth = 256;
// True when arrays and objects in the text nest deeper than kMaxJsonNestingDepth. Brackets inside
// strings do not count; the text need not be valid JSON.
bool JsonNestsTooDeep(std::string_view text);
inline const std::string kJsonTooDeepMessage =
    "arrays and objects nest deeper than " + std::to_string(kMaxJsonNestingDepth) + " levels";

// Objects one scene load or prefab instance may build (prefab instances included). The largest
// scene of the game has a few hundred.
inline constexpr int kMaxObjectsPerLoad = 20000;
// Size of a scene or prefab file.
inline constexpr size_t kMaxSceneFileBytes = 8u << 20;

// A particle system asking for more is clamped to these, with one logged error.
inline constexpr int kMaxParticlesPerSystem = 10000;
inline constexpr float kMaxEmissionRate = 10000;  // particles per second

}  // namespace gorge::Limits
