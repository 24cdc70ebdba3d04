/*
 * Owns a depth-only framebuffer and its texture, and redraws casters into it only when needed.
 * resize builds both objects or, on failure, leaves none, and Draw then returns false at once.
 * Draw hashes the matrix and the casters and compares the result with the key of the last drawing,
 * so an unchanged scene costs a hash and no GL calls. release clears the drawn flag along with the
 * handles, so a new texture is filled even if the key matches.
 */
#include "engine/render/ShadowLayer.h"

#include "engine/render/Hasher.h"
#include "platform/log.h"

namespace gorge::render {

ShadowLayer::~ShadowLayer() { release(); }

void ShadowLayer::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
    fbo_ = tex_ = 0;
    size_ = 0;
    drawn_ = false;
}

void ShadowLayer::setFiltered(bool filtered) {
    if (!tex_ || filtered == filtered_) return;
    filtered_ = filtered;
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
}

void ShadowLayer::resize(int size, bool filtered) {
    // Remembering the refused size stops a caller that asks for it again from repeating the failed
    // allocation and the log line.
    if (size == size_ || size == refused_) return;
    release();
    if (size <= 0) return;
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a comparison, not a depth: a reference of 0.4 against a stored
    // 0.5 passes and gives 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
    // There is no colour attachment, so colour drawing and reading are both turned off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        refused_ = size;
        Log::Error("Render", Log::Format("cannot make a {}x{} shadow map; drawing without shadows", size, size));
        return;
    }
    size_ = size;
    filtered_ = filtered;
}

bool ShadowLayer::Draw(const Matrix4x4& vp, const CasterQueue& casters, GpuMeshCache& meshes, InstanceBuffer& instances,
                     GlProgram& depth, RenderStats& stats) {
    if (!fbo_) return false;
    Hasher h;
    h.add(vp);
    for (const DrawItem* item : casters.items) {
        h.add(item->mesh.get());
        // The version catches a mesh edited in place, whose address stays the same.
        h.add(item->mesh->version());
        h.add(item->poseKey);
    }
    viewProj_ = vp;
    if (drawn_ && h.value() == drawnKey_) return false;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the scissor and the depth mask, so both are set before it; otherwise old
    // depths could survive.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so that surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    depth.use();
    depth.set("uLightViewProj", vp);
    instances.upload(casters.items);
    for (const Batch& b : casters.batches) {
        const GpuMesh& g = meshes.get(b.mesh);
        instances.draw(g, b.first, b.count);
        ++stats.drawCalls;
        // Ten instances of a 36-index mesh add 10 * 36 / 3 = 120 triangles.
        stats.shadowTriangles += static_cast<long>(b.count) * g.indexCount / 3;
    }
    // Only the polygon offset is undone; the framebuffer, viewport and other state stay as set
    // here, so the caller must set its own afterwards.
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawnKey_ = h.value();
    drawn_ = true;
    ++stats.shadowPasses;
    stats.shadowTexels += size_ * size_;
    return true;
}

}  // namespace gorge::render
