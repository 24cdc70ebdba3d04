// [SECTION] module registration  [SECTION] set-up  [SECTION] frame  [SECTION] passes  [SECTION] read-back
#include "engine/render/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Shaders.h"
#include "platform/log.h"

namespace gorge::render {

// [SECTION] module registration -------------------------------------------------------------

namespace {
GlRenderer* g_instance = nullptr;
std::string& lastError() {
    static std::string e;
    return e;
}

// Polls the window before the input module samples, so events reach the frame they happened in.
class WindowEvents final : public EngineModule {
public:
    const char* moduleName() const override { return "WindowEvents"; }
    void beginFrame() override {
        if (auto* w = SdlWindow::current()) w->pumpEvents();
    }
};

[[maybe_unused]] const bool registeredEvents = registerModuleFactory(5, "WindowEvents", [](const RuntimeOptions& o) {
    return o.headless ? nullptr : std::unique_ptr<EngineModule>(new WindowEvents());
});
[[maybe_unused]] const bool registeredRender = registerModuleFactory(60, "Render", [](const RuntimeOptions& o) {
    if (o.headless) return std::unique_ptr<EngineModule>();
    std::string error;
    auto r = GlRenderer::create(o, error);
    if (!r) Log::Error("Render", "cannot render: " + error);
    return std::unique_ptr<EngineModule>(std::move(r));
});

Matrix4x4 transposed(const Matrix4x4& m) {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.at(r, c) = m.at(c, r);
    return t;
}
Vector3 rgb(Color c) { return {c.r, c.g, c.b}; }
// The streamed vertex layout of particles and UI quads: position (2 or 3 floats), uv, colour.
void useStreamLayout(GLint positionSize) {
    const GLsizei stride = static_cast<GLsizei>((positionSize + 6) * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(positionSize * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>((positionSize + 2) * sizeof(float)));
}

}  // namespace

Renderer* Renderer::instance() { return g_instance; }
const std::string& Renderer::startupError() { return lastError(); }

// [SECTION] set-up ---------------------------------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::create(const RuntimeOptions& options, std::string& error) {
    lastError().clear();
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->window_ = SdlWindow::open(options, error);
    if (!r->window_ || !r->init(error)) {
        lastError() = error;
        return nullptr;
    }
    g_instance = r.get();
    return r;
}

GlRenderer::~GlRenderer() {
    if (g_instance == this) g_instance = nullptr;
    if (!window_) return;
    GLuint fbos[2] = {fbo_, shadowFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint texs[2] = {colorTex_, shadowTex_};
    glDeleteTextures(2, texs);
    glDeleteRenderbuffers(1, &depthRb_);
    GLuint vaos[2] = {emptyVao_, dynVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(1, &dynVbo_);
}

bool GlRenderer::init(std::string& error) {
    bool es = window_->gles();
    using namespace shaders;
    if (!mesh_.build("mesh", kMeshVertex, kMeshFragment, es, error) ||
        !depth_.build("depth", kDepthVertex, kDepthFragment, es, error) ||
        !sky_.build("sky", kSkyVertex, kSkyFragment, es, error) ||
        !particle_.build("particle", kParticleVertex, kParticleFragment, es, error) ||
        !ui_.build("ui", kUiVertex, kUiFragment, es, error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ensureTarget(window_->drawableWidth(), window_->drawableHeight());
    if (!fbo_) {
        error = "the frame target is incomplete";
        return false;
    }
    return true;
}

void GlRenderer::ensureTarget(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (fbo_ && w == targetW_ && h == targetH_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colorTex_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render", Log::Format("cannot make a {}x{} frame target", w, h));
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetW_ = w;
    targetH_ = h;
}

void GlRenderer::sceneLoaded() {
    if (auto* e = Engine::currentOrNull()) RenderSettings::LoadFromSceneSettings(e->sceneSettings());
}

std::string GlRenderer::rendererName() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

// [SECTION] frame ----------------------------------------------------------------------------

void GlRenderer::render() {
    textures_.pruneRuntime();
    ensureTarget(window_->drawableWidth(), window_->drawableHeight());
    if (!fbo_) return;
    frameOpen_ = true;
    building_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, targetW_, targetH_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.06f, 0.07f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    collectScene(scene_);
    std::vector<Ref<Camera>> cameras = Camera::allCameras();
    Ref<Camera> main = Camera::main();
    Matrix4x4 lightViewProj;
    if (scene_.light && scene_.light->shadows && main) lightViewProj = shadowPass(*scene_.light, *main);
    for (auto& cam : cameras) drawCamera(*cam, lightViewProj);

    std::vector<ui::UiQuad> quads;
    ui::appendCanvases(quads);
    drawQuads(quads);
    meshes_.collect();
}

void GlRenderer::endGui() {
    if (!frameOpen_) return;
    std::vector<ui::UiQuad> quads;
    ui::appendGui(quads);
    drawQuads(quads);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->swap();
    stats_ = building_;
    frameOpen_ = false;
}

// [SECTION] passes ---------------------------------------------------------------------------

Matrix4x4 GlRenderer::shadowPass(const Light& light, const Camera& cam) {
    float dist = std::max(5.0f, light.shadowDistance);
    float radius = dist * 0.55f;
    Vector3 center = cam.transform().position() + cam.transform().forward() * (dist * 0.45f);
    Quaternion rot = light.transform().rotation();
    // Move the box in whole shadow-map texels, so shadow edges do not crawl as the camera moves.
    Vector3 local = Quaternion::Inverse(rot) * center;
    float texel = 2 * radius / static_cast<float>(shadowSize_);
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    center = rot * local;
    Vector3 eye = center - rot * Vector3::forward() * (radius * 3);
    Matrix4x4 vp = viewProjection(eye, rot, Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6));

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_.use();
    depth_.set("uLightViewProj", vp);
    Frustum frustum = Frustum::fromViewProjection(vp);
    for (const DrawItem& item : scene_.items) {
        if (!item.castShadows || item.transparent() || !frustum.intersects(item.bounds)) continue;
        const GpuMesh& g = meshes_.get(item.mesh);
        depth_.set("uModel", item.model);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        ++building_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return vp;
}

void GlRenderer::setLightUniforms(GlProgram& p) {
    const Light* l = scene_.light;
    Vector3 dir = l ? l->transform().forward().normalized() : Vector3{0.3f, -1, 0.4f}.normalized();
    Color c = l ? l->color : Color(0.3f, 0.3f, 0.3f);
    float k = l ? l->intensity : 1.0f;
    p.set("uLightDir", dir);
    p.set("uLightColor", Vector3{c.r * k, c.g * k, c.b * k});
}

void GlRenderer::drawCamera(Camera& cam, const Matrix4x4& lightViewProj) {
    Vector4 r = cam.rect;
    int x = static_cast<int>(std::floor(std::clamp(r.x, 0.0f, 1.0f) * targetW_));
    int y = static_cast<int>(std::floor(std::clamp(r.y, 0.0f, 1.0f) * targetH_));
    int w = std::min(targetW_ - x, static_cast<int>(std::ceil(std::clamp(r.z, 0.0f, 1.0f) * targetW_)));
    int h = std::min(targetH_ - y, static_cast<int>(std::ceil(std::clamp(r.w, 0.0f, 1.0f) * targetH_)));
    if (w <= 0 || h <= 0) return;
    ++building_.cameras;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    Vector3 eye = cam.transform().position();
    Matrix4x4 vp = viewProjection(eye, cam.transform().rotation(), cam.projectionMatrix());
    const RenderSettings& rs = RenderSettings::current();
    if (cam.clearSky) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        sky_.use();
        sky_.set("uInvViewProj", vp.inverse());
        sky_.set("uSkyTop", rgb(rs.skyTop));
        sky_.set("uSkyHorizon", rgb(rs.skyHorizon));
        sky_.set("uSkyBottom", rgb(rs.skyBottom));
        setLightUniforms(sky_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++building_.drawCalls;
    }

    buildQueue(scene_, Frustum::fromViewProjection(vp), eye, queue_);
    building_.culledItems += queue_.culled;
    bool shadowsOn = scene_.light && scene_.light->shadows && Camera::main();
    for (GlProgram* p : {&mesh_, &particle_}) {
        p->use();
        p->set("uViewProj", vp);
        p->set("uCameraPos", eye);
        p->set("uFogColor", rs.fogColor);
        p->set("uFogRange", rs.fog ? Vector2{rs.fogStart, rs.fogEnd} : Vector2{0, 0});
    }
    mesh_.use();
    mesh_.set("uLightViewProj", lightViewProj);
    setLightUniforms(mesh_);
    mesh_.set("uAmbient", rgb(rs.ambientLight));
    mesh_.set("uShadowStrength", shadowsOn ? std::clamp(scene_.light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    mesh_.set("uShadowTexel", 1.0f / static_cast<float>(shadowSize_));
    mesh_.set("uTexture", 0);
    mesh_.set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Game meshes wind clockwise seen from the front; the z flip keeps them clockwise in GL.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    drawItems(queue_.opaque, shadowsOn);

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(queue_.transparent, shadowsOn);
    drawParticles(cam, vp);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawItems(const std::vector<const DrawItem*>& items, bool shadowsOn) {
    for (const DrawItem* item : items) {
        const GpuMesh& g = meshes_.get(item->mesh);
        if (g.indexCount == 0) continue;
        mesh_.set("uModel", item->model);
        mesh_.set("uNormalMatrix", transposed(item->model.inverse()));
        mesh_.set("uColor", item->color);
        mesh_.set("uTiling", item->tiling);
        mesh_.set("uUnlit", item->unlit ? 1 : 0);
        mesh_.set("uReceiveShadows", shadowsOn && item->receiveShadows ? 1 : 0);
        mesh_.set("uSmoothness", std::clamp(item->smoothness, 0.0f, 1.0f));
        glBindTexture(GL_TEXTURE_2D, textures_.get(item->texture));
        if (item->decal) {
            // Pulled towards the camera so it wins the depth test against the surface below.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        if (item->decal) glDisable(GL_POLYGON_OFFSET_FILL);
        ++building_.drawCalls;
        ++building_.drawnItems;
    }
}

void GlRenderer::drawParticles(const Camera& cam, const Matrix4x4& vp) {
    if (scene_.particles.empty()) return;
    Vector3 right = cam.transform().right(), up = cam.transform().up();
    std::vector<float> v;
    particle_.use();
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    useStreamLayout(3);
    for (ParticleSystem* ps : scene_.particles) {
        v.clear();
        for (const Particle& p : ps->particles()) {
            float s = ps->SizeOf(p) * 0.5f;
            Color c = ps->ColorOf(p);
            Vector3 corners[4] = {p.position - right * s - up * s, p.position + right * s - up * s,
                                  p.position + right * s + up * s, p.position - right * s + up * s};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3})
                v.insert(v.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
        }
        if (v.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glBlendFunc(GL_SRC_ALPHA, ps->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 9));
        ++building_.drawCalls;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::drawQuads(const std::vector<ui::UiQuad>& quads) {
    if (quads.empty()) return;
    std::vector<float> v;
    v.reserve(quads.size() * 6 * 8);
    for (const ui::UiQuad& q : quads) {
        float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
        float u0 = q.uv.x, u1 = q.uv.z, v0 = q.uv.y, v1 = q.uv.w;
        // Loaded pictures are stored bottom row first (as meshes expect); the font atlas is not.
        if (q.texture != ui::kFontTexture) {
            v0 = 1 - v0;
            v1 = 1 - v1;
        }
        const float corner[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                    {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (auto& c : corner) v.insert(v.end(), {c[0], c[1], c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, targetW_, targetH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ui_.use();
    ui_.set("uScreen", Vector2{static_cast<float>(targetW_), static_cast<float>(targetH_)});
    ui_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    useStreamLayout(2);
    // One draw per run of quads that share a texture.
    size_t start = 0;
    for (size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && quads[i].texture == quads[start].texture) continue;
        const std::string& tex = quads[start].texture;
        ui_.set("uCoverage", tex == ui::kFontTexture ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textures_.get(tex));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((i - start) * 6));
        ++building_.drawCalls;
        start = i;
    }
    glDisable(GL_BLEND);
}

// [SECTION] read-back ------------------------------------------------------------------------

std::vector<unsigned char> GlRenderer::readPixels(int& width, int& height) {
    width = targetW_;
    height = targetH_;
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    if (!fbo_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; pictures go top row first.
    std::vector<unsigned char> out(px.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::copy_n(&px[(height - 1 - y) * row], row, &out[y * row]);
    return out;
}

bool GlRenderer::writeScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<unsigned char> px = readPixels(w, h);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the frame is opaque whatever blending left in alpha
    if (px.empty() || !stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("Render", "cannot write the screenshot '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace gorge::render
