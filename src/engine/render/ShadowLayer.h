#pragma once
// One depth map of the sun's shadow: a box seen from the light, and the casters drawn into it.
// It is drawn again only when the box or a caster in it changed.

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/InstanceBuffer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace gorge::render {

class ShadowLayer {
public:
    ~ShadowLayer();
    // Texels per side; 0 frees the map. A size the driver refuses is logged once and leaves no map.
    // `filtered` blends four texels per lookup (soft edges); unfiltered costs one.
    void resize(int size, bool filtered);
    void setFiltered(bool filtered);
    int size() const { return size_; }
    GLuint texture() const { return tex_; }
    const Matrix4x4& viewProj() const { return viewProj_; }

    // Draws the casters seen through `lightViewProj` unless nothing the map holds changed; true
    // when it drew.
    bool Draw(const Matrix4x4& lightViewProj, const CasterQueue& casters, GpuMeshCache& meshes,
              InstanceBuffer& instances, GlProgram& depth, RenderStats& stats);

private:
    void release();
    GLuint fbo_ = 0, tex_ = 0;
    int size_ = 0;
    int refused_ = 0;
    bool filtered_ = false;
    Matrix4x4 viewProj_;
    uint64_t drawnKey_ = 0;
    bool drawn_ = false;
};

}  // namespace gorge::render
