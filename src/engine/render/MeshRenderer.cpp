/*
 * Keeps a MeshRenderer in the live-component list during its lifetime, registers its material and
 * shadow fields, and derives its world bounds from the MeshFilter beside it.
 */
#include "engine/core/LiveComponents.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace gorge {

MeshRenderer::MeshRenderer() { liveComponents<MeshRenderer>().Add(*this); }

MeshRenderer::~MeshRenderer() { liveComponents<MeshRenderer>().Remove(*this); }

Bounds MeshRenderer::worldBounds() const {
    auto filter = GetComponent<MeshFilter>();
    // Without a filter there is no mesh to measure, so the bounds shrink to a point at the
    // object's position.
    if (!filter) return {transform().position(), {}};
    return filter->mesh()->bounds().Transformed(transform().localToWorldMatrix());
}

GORGE_COMPONENT(MeshRenderer) {
    t.Field("color", &MeshRenderer::color);
    t.Field("texture", &MeshRenderer::texture);
    t.Field("tiling", &MeshRenderer::tiling);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
    t.Field("unlit", &MeshRenderer::unlit);
    t.Field("smoothness", &MeshRenderer::smoothness);
}

}  // namespace gorge
