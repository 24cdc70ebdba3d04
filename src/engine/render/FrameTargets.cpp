/*
 * Owns the framebuffers a frame passes through and moves the finished 3D view between them. From
 * size, samples, scale and filter, ensure works out which targets are needed and builds them;
 * within a frame bindScene, resolveScene and bindPresent then follow in that order, steered by the
 * two framebuffer names ensure stored. When those names are equal the view already sits in the
 * present target and resolving does nothing. Framebuffer 0 stands for the window in both.
 */
#include "engine/render/FrameTargets.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace gorge::render {

FrameTargets::~FrameTargets() { releaseAll(); }

void FrameTargets::release(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    // Textures and renderbuffers have separate name spaces, so the flag decides which call frees
    // the colour buffer.
    if (t.color && t.texture) glDeleteTextures(1, &t.color);
    else if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void FrameTargets::releaseAll() {
    release(scene_);
    release(resolve_);
    release(present_);
    built_ = false;
}

bool FrameTargets::build(Target& t, int w, int h, int samples, bool withDepth, bool textureColor) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    t.texture = textureColor;
    if (textureColor) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A refused target is freed at once, so a false return leaves nothing in t to clean up.
    if (!ok) release(t);
    return ok;
}

bool FrameTargets::ensure(int w, int h, int samples, float scale, bool edgeFilter, bool offscreenPresent) {
    w = std::max(1, w);
    h = std::max(1, h);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison below, so that asking for 16 samples on a driver limited to 8
    // matches the stored 8 and does not rebuild on every call.
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    edgeFilter = edgeFilter && samples == 1;  // samples already smooth the edges
    if (built_ && w == presentW_ && h == presentH_ && samples == samples_ && scale == scale_ &&
        edgeFilter == edgeFilter_ && offscreenPresent == offscreen_)
        return true;
    releaseAll();
    presentW_ = w;
    presentH_ = h;
    samples_ = samples;
    scale_ = scale;
    edgeFilter_ = edgeFilter;
    offscreen_ = offscreenPresent;
    sceneW_ = std::max(1, static_cast<int>(std::lround(w * scale)));
    sceneH_ = std::max(1, static_cast<int>(std::lround(h * scale)));
    // The view needs its own target if anything must happen between drawing and showing it. At
    // 1280 x 720 with scale 0.75 it is 960 x 540, so it does; with scale 1, one sample and no
    // filter it does not.
    bool separateScene = samples > 1 || edgeFilter || sceneW_ != w || sceneH_ != h;
    bool ok = true;
    // The offscreen target gets a depth buffer only when the 3D view is drawn straight into it.
    if (offscreenPresent) ok = build(present_, w, h, 1, !separateScene);
    if (ok && separateScene) ok = build(scene_, sceneW_, sceneH_, samples, true, edgeFilter);
    // Samples resolve only between targets of one size; scaling up needs a plain one between.
    if (ok && samples > 1 && (sceneW_ != w || sceneH_ != h)) ok = build(resolve_, sceneW_, sceneH_, 1, false);
    if (!ok) {
        Log::Error("Render", Log::Format("cannot make a {}x{} frame target with {} samples", sceneW_, sceneH_, samples));
        releaseAll();
        return false;
    }
    // Without an offscreen target present_ is still empty, and its fbo of 0 is the window's.
    presentFbo_ = present_.fbo;
    sceneFbo_ = separateScene ? scene_.fbo : presentFbo_;
    canInvalidate_ = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 43 ||
                     epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
    built_ = true;
    return true;
}

void FrameTargets::bindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneW_, sceneH_);
}

void FrameTargets::discardSceneColour() const {
    if (!canInvalidate_) return;
    // The window's framebuffer names its colour buffer GL_COLOR; framebuffer objects take
    // attachment names.
    const GLenum colour = sceneFbo_ == 0 ? GL_COLOR : GL_COLOR_ATTACHMENT0;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
}

void FrameTargets::bindPresent() const {
    glBindFramebuffer(GL_FRAMEBUFFER, presentFbo_);
    glViewport(0, 0, presentW_, presentH_);
}

int FrameTargets::screenPasses() const {
    if (filtersScene()) return filtersOnlyEdges() ? 2 : 1;  // at full size, a copy under the filter
    if (sceneFbo_ == presentFbo_) return 0;
    return resolve_.fbo ? 2 : 1;
}

void FrameTargets::resolveScene() const {
    // When the filter also scales, it reads the scene texture and draws the present target itself,
    // so there is nothing to copy.
    if (sceneFbo_ == presentFbo_ || (filtersScene() && !filtersOnlyEdges())) return;
    GLuint from = scene_.fbo;
    if (resolve_.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolve_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, presentFbo_);
    // Equal sizes copy pixel for pixel. An unresolved multisampled source gets here only at equal
    // sizes, which GL demands of it; ensure builds resolve_ for the other case.
    bool scaled = sceneW_ != presentW_ || sceneH_ != presentH_;
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, presentW_, presentH_, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, presentFbo_);
}

// Empty until ensure has succeeded; otherwise width x height x 4 bytes, so 1280 x 720 gives
// 3686400. Leaves the read binding at 0.
std::vector<unsigned char> FrameTargets::readPresent() const {
    if (!built_) return {};
    std::vector<unsigned char> px(static_cast<size_t>(presentW_) * presentH_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, presentFbo_);
    // The window's last frame is in its front buffer once it has been shown.
    if (presentFbo_ == 0) glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, presentW_, presentH_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    if (presentFbo_ == 0) glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return px;
}

}  // namespace gorge::render
