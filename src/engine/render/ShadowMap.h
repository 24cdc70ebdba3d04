#pragma once
// The sun's depth map. Its box follows the camera in whole texels (so edges do not crawl), and
// it is drawn again only when the box or a caster in it changed: a still scene, or a bike
// standing on static ground, keeps the map of an earlier frame.

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/InstanceBuffer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace gorge::render {

class ShadowMap {
public:
    ~ShadowMap();
    // Texels per side; 0 frees the map. A size the driver refuses is logged once and leaves no map.
    void resize(int size);
    int size() const { return size_; }
    GLuint texture() const { return tex_; }

    // The light's view-projection for shadows up to the light's shadow distance ahead of `eye`.
    Matrix4x4 fit(const Light& light, Vector3 eye, Vector3 forward) const;
    // Draws the casters into the map unless nothing it holds changed; true when it drew.
    bool draw(const Matrix4x4& lightViewProj, const CasterQueue& casters, GpuMeshCache& meshes,
              InstanceBuffer& instances, GlProgram& depth, RenderStats& stats);

private:
    void release();
    GLuint fbo_ = 0, tex_ = 0;
    int size_ = 0;
    int refused_ = 0;
    uint64_t drawnKey_ = 0;
    bool drawn_ = false;
};

}  // namespace gorge::render
