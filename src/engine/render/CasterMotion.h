#pragma once
// Which draw items are moving: those whose pose changed in the last second or so of frames. The
// shadow map keeps the others (the ground, walls, parked props) in a layer drawn once, and draws
// only the moving ones every frame, into a small layer fitted to them.

#include <cstdint>
#include <unordered_map>

#include "engine/render/RenderQueue.h"

namespace gorge::render {

class CasterMotion {
public:
    // A pose held this many frames counts as still again.
    static constexpr int kStillFrames = 60;

    // Call once per drawn frame with the frame's items; forgets items that are gone.
    void Update(const SceneView& view);
    bool isMoving(const DrawItem& item) const;

private:
    struct Track {
        uint64_t pose = 0;
        long movedFrame = -1;  // -1: never moved since it appeared
        long seenFrame = 0;
    };
    std::unordered_map<const void*, Track> tracks_;
    long frame_ = 0;
};

}  // namespace gorge::render
