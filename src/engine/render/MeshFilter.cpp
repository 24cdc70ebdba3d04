/*
 * Resolves the primitive name to a shared mesh when first asked and keeps that mesh while the name
 * stays the same.
 */
#include "platform/reflect.h"
#include "platform/render.h"

namespace gorge {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (mesh_ && builtFrom_.empty()) return mesh_;  // set from code
    if (!mesh_ || builtFrom_ != primitive) {
        mesh_ = Mesh::Primitive(primitive);
        builtFrom_ = primitive;
    }
    return mesh_;
}

GORGE_COMPONENT(MeshFilter) { t.Field("primitive", &MeshFilter::primitive); }

}  // namespace gorge
