#pragma once
// The components a frame gathers what it draws from, kept as they are made and destroyed, so that
// gathering needs no walk over every object and component of the scene.

#include "engine/core/LiveComponents.h"
#include "platform/particles.h"
#include "platform/render.h"

namespace gorge::render {

LiveComponents<MeshRenderer>& liveMeshRenderers();
LiveComponents<TerrainMesh>& liveTerrainMeshes();
LiveComponents<Decal>& liveDecals();
LiveComponents<ParticleSystem>& liveParticleSystems();
LiveComponents<Light>& liveLights();

}  // namespace gorge::render
