/*
 * Copies a terrain's heights into the TerrainCollider on the same object, and reads ground height
 * back from that collider.
 */
#include "engine/terrain/TerrainSync.h"
#include "platform/physics.h"

namespace gorge::terrain {

void SyncCollider(Terrain& terrain, const TerrainData& data) {
    GameObject& go = terrain.gameObject();
    Ref<TerrainCollider> collider = go.GetComponent<TerrainCollider>();
    if (!collider) collider = Ref<TerrainCollider>(&go.AddComponent<TerrainCollider>());
    collider->SetHeights(data.heightmapResolution(), data.size(), data.heights());
}

float SampleColliderHeight(const Terrain& terrain, Vector3 worldPoint) {
    Ref<TerrainCollider> collider = terrain.gameObject().GetComponent<TerrainCollider>();
    // Until the first sync adds a collider, the ground counts as level with the object.
    return collider ? collider->SampleHeight(worldPoint) : 0.0f;
}

}  // namespace gorge::terrain
