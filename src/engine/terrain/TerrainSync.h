#pragma once
// Keeps the physics and render sides of a terrain in step with its data. Two files, because the
// physics and render headers cannot meet in one translation unit.

#include "platform/terrain.h"

namespace gorge::terrain {

// Adds or updates the TerrainCollider on the terrain's object.
void SyncCollider(Terrain& terrain, const TerrainData& data);
// Adds or updates the TerrainMesh (and its renderer) on the terrain's object.
void SyncMesh(Terrain& terrain, const TerrainData& data);
// World height in metres of the collider's ground under a world point, relative to the object.
float SampleColliderHeight(const Terrain& terrain, Vector3 worldPoint);

}  // namespace gorge::terrain
