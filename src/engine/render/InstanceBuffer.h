#pragma once
// The per-instance data of a pass (model matrix, normal matrix and colour per draw item), uploaded once
// per pass; each batch then draws its slice of it with one instanced call.

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/GpuMeshCache.h"
#include "engine/render/RenderQueue.h"

namespace gorge::render {

class InstanceBuffer {
public:
    InstanceBuffer();
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    void upload(const std::vector<const DrawItem*>& items);
    // Draws `count` copies of the mesh with the instances from entry `first` of the last upload.
    void draw(const GpuMesh& mesh, size_t first, size_t count);

private:
    GLuint vbo_ = 0;
    std::vector<float> data_;
};

}  // namespace gorge::render
