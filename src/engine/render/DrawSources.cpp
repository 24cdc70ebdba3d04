/*
 * Holds a live list per component type, each a function-local static built on first call, so
 * components constructed during static initialisation elsewhere still find their list ready.
 */
#include "engine/render/DrawSources.h"

namespace gorge::render {

LiveComponents<MeshRenderer>& liveMeshRenderers() {
    static LiveComponents<MeshRenderer> list;
    return list;
}

LiveComponents<TerrainMesh>& liveTerrainMeshes() {
    static LiveComponents<TerrainMesh> list;
    return list;
}

LiveComponents<Decal>& liveDecals() {
    static LiveComponents<Decal> list;
    return list;
}

LiveComponents<ParticleSystem>& liveParticleSystems() {
    static LiveComponents<ParticleSystem> list;
    return list;
}

LiveComponents<Light>& liveLights() {
    static LiveComponents<Light> list;
    return list;
}

}  // namespace gorge::render
