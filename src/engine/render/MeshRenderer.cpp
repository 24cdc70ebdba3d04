#include "engine/render/DrawSources.h"
#include "platform/reflect.h"

namespace gorge {

MeshRenderer::MeshRenderer() { render::liveMeshRenderers().Add(*this); }

MeshRenderer::~MeshRenderer() { render::liveMeshRenderers().Remove(*this); }

Bounds MeshRenderer::worldBounds() const {
    auto filter = GetComponent<MeshFilter>();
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
