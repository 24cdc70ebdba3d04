/*
 * Tells moving draw items from still ones by comparing a hash of pose and mesh, kept per source,
 * from one Update to the next.
 */
#include "engine/render/CasterMotion.h"

#include "engine/render/Hasher.h"

namespace gorge::render {

void CasterMotion::Update(const SceneView& view) {
    ++frame_;
    for (const DrawItem& item : view.items) {
        if (!item.source) continue;
        Hasher h;
        h.add(item.poseKey);
        h.add(item.mesh.get());
        h.add(item.mesh->version());
        auto [it, added] = tracks_.try_emplace(item.source);
        Track& t = it->second;
        // A track made this frame has no earlier pose to differ from, so appearing does not count
        // as moving.
        if (!added && t.pose != h.value()) t.movedFrame = frame_;
        t.pose = h.value();
        t.seenFrame = frame_;
    }
    std::erase_if(tracks_, [&](const auto& entry) { return entry.second.seenFrame != frame_; });
}

bool CasterMotion::isMoving(const DrawItem& item) const {
    auto it = tracks_.find(item.source);
    return it != tracks_.end() && it->second.movedFrame >= 0 && frame_ - it->second.movedFrame < kStillFrames;
}

}  // namespace gorge::render
