#pragma once
// GPU copies of meshes, uploaded on first use and again when the mesh's version changes;
// copies of meshes that no longer exist are dropped each frame.

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render.h"

namespace gorge::render {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

class GpuMeshCache {
public:
    ~GpuMeshCache();
    const GpuMesh& get(const std::shared_ptr<Mesh>& mesh);
    // Frees copies of meshes that died.
    void collect();

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        GpuMesh gpu;
    };
    static void release(GpuMesh& g);
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace gorge::render
