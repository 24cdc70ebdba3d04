/*
 * Decides whether the bike rides on this object by parenting its transform here, and swaps cameras
 * to match. Init finds the player and has to run before MovingUpdate, which may be called several
 * times a frame because it acts only on changes.
 */
#include "level/MovingObject.h"

#include "platform/physics.h"

namespace gorge {

void MovingObject::Init() {
    player = GameObject::FindWithTag("Player");
    if (camerasSet()) showCamera(MSCAMERAMODE);
}

void MovingObject::MovingUpdate() {
    Transform& bike = player->transform();
    RaycastHit hit;
    if (Physics::Raycast(bike.position(), {0, -1, 0}, hit, kCarryRayLength, moving_terrain_layermask)) {
        const GameObject& ground = hit.collider->gameObject();
        const Transform* groundParent = ground.transform().parent();
        bool ours = &ground == &gameObject() || (groundParent && &groundParent->gameObject() == &gameObject());
        // Ground that belongs to something else leaves the bike's parent as it is, even if that is
        // still this platform.
        if (!ours) return;
        if (bike.parent() != &transform()) bike.setParent(&transform(), true);
        if (cammode == MSCAMERAMODE && camerasSet()) {
            showCamera(DAMPERMODE);
            cammode = DAMPERMODE;
        }
        return;
    }
    // Only the platform that holds the bike may release it; otherwise every idle platform would
    // detach it from another.
    if (bike.parent() != &transform()) return;
    bike.setParent(nullptr, true);
    if (cammode == DAMPERMODE && camerasSet()) {
        showCamera(MSCAMERAMODE);
        cammode = MSCAMERAMODE;
    }
}

}  // namespace gorge
