#include "platform/reflect.h"
#include "platform/render.h"

namespace gorge {

Bounds MeshRenderer::worldBounds() const {
    auto filter = getComponent<MeshFilter>();
    if (!filter) return {transform().position(), {}};
    return filter->mesh()->bounds().transformed(transform().localToWorldMatrix());
}

GORGE_COMPONENT(MeshRenderer) {
    t.field("color", &MeshRenderer::color);
    t.field("texture", &MeshRenderer::texture);
    t.field("tiling", &MeshRenderer::tiling);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
    t.field("unlit", &MeshRenderer::unlit);
    t.field("smoothness", &MeshRenderer::smoothness);
}

}  // namespace gorge
