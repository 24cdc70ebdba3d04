// [SECTION] module registration  [SECTION] set-up  [SECTION] frame  [SECTION] signature  [SECTION] passes
// [SECTION] read-back
#include "engine/render/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Hasher.h"
#include "engine/render/Shaders.h"
#include "platform/log.h"
#include "platform/system.h"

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

Vector3 rgb(Color c) { return {c.r, c.g, c.b}; }
// Meshes smaller across than this many window pixels are not drawn.
constexpr float kSmallestPixels = 3.0f;
bool coversWholeView(Vector4 rect) { return rect.x <= 0 && rect.y <= 0 && rect.x + rect.z >= 1 && rect.y + rect.w >= 1; }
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
    GLuint vaos[2] = {emptyVao_, dynVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(1, &dynVbo_);
}

bool GlRenderer::init(std::string& error) {
    bool es = window_->gles();
    using namespace shaders;
    // Every screen draws its UI, so a driver that cannot build that fails start-up; the others
    // (and each mesh variant) are built on first use: a menu needs none of them.
    auto text = [](GLenum name) { return std::string(reinterpret_cast<const char*>(glGetString(name))); };
    binaries_ = std::make_unique<ProgramBinaryCache>(
        System::dataDir() + "/shaders", text(GL_VENDOR) + "/" + text(GL_RENDERER) + "/" + text(GL_VERSION));
    ProgramBinaryCache* b = binaries_.get();
    if (!ui_.build("ui", kUiVertex, kUiFragment, es, error, b)) return false;
    meshVariants_ = std::make_unique<MeshVariants>(es, b);
    depthSlices_ = DepthSlices(DepthSlices::CountFor(es, text(GL_RENDERER)));
    depth_.Define("depth", kDepthVertex, kDepthFragment, es, b);
    sky_.Define(es, b);
    sun_.Define("sun", kSunVertex, kSunFragment, es, b);
    particle_.Define("particle", kParticleVertex, kParticleFragment, es, b);
    edgeFilter_.Define(es, b);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    instances_ = std::make_unique<InstanceBuffer>();
    if (!applySettings(false)) {
        error = "the frame target is incomplete";
        return false;
    }
    return true;
}

// Follows the window's size and the graphics settings; a change of either draws the next frame.
// Anti-aliasing and the resolution scale serve the 3D view: a frame with nothing 3D in it (a
// menu) is drawn straight into the window and keeps their target's memory (7 MiB at 1280x720
// for the edge filter, 28 MiB for multisampling, which llvmpipe does 4x whatever is asked).
bool GlRenderer::applySettings(bool has3D) {
    const GraphicsSettings& g = Graphics::settings();
    if (settingsVersion_ == Graphics::version() && has3D == targetsFor3D_ &&
        targets_.width() == window_->drawableWidth() && targets_.height() == window_->drawableHeight())
        return true;
    settingsVersion_ = Graphics::version();
    targetsFor3D_ = has3D;
    shown_ = false;
    depthSlices_.Restart();
    return targets_.ensure(window_->drawableWidth(), window_->drawableHeight(), has3D ? g.antiAliasing : 1,
                           has3D ? g.resolutionScale : 1.0f, has3D && g.edgeFilter, window_->hidden());
}

void GlRenderer::sceneLoaded() {
    if (auto* e = Engine::currentOrNull()) RenderSettings::LoadFromSceneSettings(e->sceneSettings());
}

std::string GlRenderer::rendererName() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

// [SECTION] frame ----------------------------------------------------------------------------

void GlRenderer::render() {
    textures_.pruneRuntime();
    collectScene(scene_);
    if (!applySettings(!scene_.items.empty() || !scene_.particles.empty())) return;
    frameOpen_ = true;
    cameras_.clear();
    Ref<Camera> main = Camera::main();
    for (auto& cam : Camera::allCameras()) {
        Transform& t = cam->transform();
        Matrix4x4 projection = cam->projectionMatrix();
        cameras_.push_back({t.position(), t.forward(), t.right(), t.up(),
                            viewProjection(t.position(), t.rotation(), projection), projection.at(1, 1), cam->rect,
                            cam->clearSky, main && main.get() == cam.get()});
    }
    canvasQuads_.clear();
    ui::appendCanvases(canvasQuads_);
}

void GlRenderer::endGui() {
    if (!frameOpen_) return;
    frameOpen_ = false;
    guiQuads_.clear();
    ui::appendGui(guiQuads_);
    uint64_t sig = signature();
    bool exposed = window_->takeExposed();
    // While pictures are still arriving, each frame draws the ones it loaded.
    if (restsWhenStill_ && shown_ && !exposed && sig == shownSignature_ && textures_.pending() == 0) {
        stats_.drawn = false;
        stats_.shadowPasses = 0;
        meshes_.collect();
        return;
    }
    building_ = {};
    textures_.beginFrame();
    drawFrame();
    // A hidden window's frame stays in its offscreen target; showing it would be a wasted copy.
    // The flush still hands the frame to the driver, as a swap would.
    if (window_->hidden()) glFlush();
    else window_->swap();
    meshes_.collect();
    building_.drawn = true;
    building_.picturesPending = textures_.pending();
    stats_ = building_;
    shownSignature_ = sig;
    shown_ = true;
    if (++framesDrawn_ == 1) Log::Info("Render", "first frame shown");
}

void GlRenderer::drawFrame() {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    targets_.bindScene();
    // A first camera whose sky covers the whole view paints every pixel: a colour clear under it
    // would be a wasted pass (a tiled GPU is told so, so it does not load the old colours either).
    bool skyPaintsAll = !cameras_.empty() && cameras_.front().clearSky && coversWholeView(cameras_.front().rect);
    if (skyPaintsAll) targets_.discardSceneColour();
    glClearColor(0.06f, 0.07f, 0.08f, 1);
    const bool clearDepth = depthSlices_.BeginFrame();
    glClear((skyPaintsAll ? 0 : GL_COLOR_BUFFER_BIT) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));

    const CameraView* main = nullptr;
    for (const CameraView& c : cameras_)
        if (c.isMain) main = &c;
    // The map exists only while a scene has a shadow-casting sun: menus keep its memory.
    const int mapSize = scene_.light && scene_.light->shadows && main ? Graphics::settings().shadowMapSize : 0;
    shadow_.resize(mapSize);
    bool shadowsOn = shadow_.size() > 0 && shadow_.moving().size() > 0 && depth_.Ready();
    if (shadowsOn) {
        motion_.Update(scene_);
        shadow_.Update(*scene_.light, main->eye, main->forward, scene_, motion_, meshes_, *instances_, depth_, building_);
        targets_.bindScene();
    }
    // The shadow layers above use the whole range; only the cameras draw in this frame's slice.
    const DepthRange slice = depthSlices_.range();
    glDepthRange(slice.nearEdge, slice.farEdge);
    for (const CameraView& cam : cameras_) drawCamera(cam, shadowsOn, &cam == &cameras_.front());
    glDepthRange(0, 1);
    // The edges are found before the view is copied: the copy waits for everything drawn before
    // it, so the small passes do not add a wait of their own.
    const bool edgesFound = targets_.filtersOnlyEdges() &&
                            edgeFilter_.FindEdges(targets_.sceneTexture(), targets_.width(), targets_.height());
    targets_.resolveScene();

    targets_.bindPresent();
    if (edgesFound) {
        edgeFilter_.DrawEdges(targets_.sceneTexture(), targets_.width(), targets_.height());
        building_.drawCalls += 3;
    } else if (targets_.filtersScene() &&
               edgeFilter_.Draw(targets_.sceneTexture(), targets_.sceneWidth(), targets_.sceneHeight())) {
        ++building_.drawCalls;
    }
    building_.screenPasses = targets_.screenPasses();
    drawQuads(canvasQuads_);
    drawQuads(guiQuads_);
}

// [SECTION] signature ------------------------------------------------------------------------

// Everything a frame's pixels depend on. Two frames with the same signature look the same.
uint64_t GlRenderer::signature() const {
    Hasher h;
    h.add(targets_.width());
    h.add(targets_.height());
    h.add(Graphics::version());
    for (const DrawItem& i : scene_.items) {
        h.add(i.mesh.get());
        h.add(i.mesh->version());
        h.add(i.poseKey);
        h.add(i.color);
        h.add(i.texture);
        h.add(i.tiling);
        h.add(i.smoothness);
        h.add((i.castShadows ? 1 : 0) | (i.receiveShadows ? 2 : 0) | (i.unlit ? 4 : 0) | (i.decal ? 8 : 0));
    }
    for (const ParticleSystem* ps : scene_.particles)
        for (const Particle& p : ps->particles()) {
            h.add(p.position);
            h.add(ps->SizeOf(p));
            h.add(ps->ColorOf(p));
        }
    if (const Light* l = scene_.light) {
        h.add(l->transform().rotation());
        h.add(l->color);
        h.add(l->intensity);
        h.add(l->shadows);
        h.add(l->shadowStrength);
        h.add(l->shadowDistance);
    }
    for (const CameraView& c : cameras_) {
        h.add(c.viewProj);
        h.add(c.eye);
        h.add(c.rect);
        h.add(c.clearSky);
        h.add(c.isMain);
    }
    const RenderSettings& rs = RenderSettings::current();
    for (Color c : {rs.ambientLight, rs.skyTop, rs.skyHorizon, rs.skyBottom, rs.fogColor}) h.add(c);
    h.add(rs.fog);
    h.add(rs.fogStart);
    h.add(rs.fogEnd);
    for (const auto* quads : {&canvasQuads_, &guiQuads_}) {
        h.add(quads->size());
        for (const ui::UiQuad& q : *quads) {
            h.add(q.rect);
            h.add(q.uv);
            h.add(q.color);
            h.add(q.texture);
        }
    }
    return h.value();
}

// [SECTION] passes ---------------------------------------------------------------------------

void GlRenderer::setLightUniforms(GlProgram& p) {
    const Light* l = scene_.light;
    Vector3 dir = l ? l->transform().forward().normalized() : Vector3{0.3f, -1, 0.4f}.normalized();
    Color c = l ? l->color : Color(0.3f, 0.3f, 0.3f);
    float k = l ? l->intensity : 1.0f;
    p.set("uLightDir", dir);
    p.set("uLightColor", Vector3{c.r * k, c.g * k, c.b * k});
}

void GlRenderer::drawCamera(const CameraView& cam, bool shadowsOn, bool first) {
    const int W = targets_.sceneWidth(), H = targets_.sceneHeight();
    Vector4 r = cam.rect;
    int x = static_cast<int>(std::floor(std::clamp(r.x, 0.0f, 1.0f) * W));
    int y = static_cast<int>(std::floor(std::clamp(r.y, 0.0f, 1.0f) * H));
    int w = std::min(W - x, static_cast<int>(std::ceil(std::clamp(r.z, 0.0f, 1.0f) * W)));
    int h = std::min(H - y, static_cast<int>(std::ceil(std::clamp(r.w, 0.0f, 1.0f) * H)));
    if (w <= 0 || h <= 0) return;
    ++building_.cameras;
    glViewport(x, y, w, h);
    // The first camera's depth is the frame's: cleared, or all behind this frame's slice.
    if (!first) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    const RenderSettings& rs = RenderSettings::current();
    CullLimits limits;
    limits.drawDistance = Graphics::settings().drawDistance;
    limits.pixelsPerMetre = cam.focal * static_cast<float>(h) * 0.5f / targets_.sceneHeight() * targets_.height();
    limits.smallestPixels = kSmallestPixels;
    buildQueue(scene_, Frustum::fromViewProjection(cam.viewProj), cam.eye, queue_, limits);
    building_.culledItems += queue_.culled;
    pass_ = {&cam, shadowsOn ? (Graphics::settings().softShadows ? 4 : 1) : 0, rs.fog && rs.fogEnd > rs.fogStart,
             ++cameraStamp_, {x, y, w, h}};
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadow_.still().texture() : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadow_.moving().texture() : 0);
    glActiveTexture(GL_TEXTURE0);

    if (cam.clearSky) drawSky(cam, w, h);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Game meshes wind clockwise seen from the front; the z flip keeps them clockwise in GL.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    instances_->upload(queue_.opaque);
    drawItems(queue_.opaque, queue_.opaqueBatches);
    glDisable(GL_CULL_FACE);
    if (cam.clearSky) drawSun(cam);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    instances_->upload(queue_.transparent);
    std::vector<Batch> singles(queue_.transparent.size());
    for (size_t i = 0; i < singles.size(); ++i) singles[i] = {i, 1, queue_.transparent[i]->mesh};
    drawItems(queue_.transparent, singles);
    drawParticles(cam);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Over the camera's whole viewport, before anything else: meshes are drawn over it. About 40
// window pixels a cell keeps the gradient smooth.
void GlRenderer::drawSky(const CameraView& cam, int width, int height) {
    GlProgram* p = sky_.Use();
    if (!p) return;
    const RenderSettings& rs = RenderSettings::current();
    const int columns = std::max(1, width * targets_.width() / std::max(1, targets_.sceneWidth()) / 40);
    const int rows = std::max(1, height * targets_.height() / std::max(1, targets_.sceneHeight()) / 40);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    p->set("uInvViewProj", cam.viewProj.inverse());
    p->set("uSkyTop", rgb(rs.skyTop));
    p->set("uSkyHorizon", rgb(rs.skyHorizon));
    p->set("uSkyBottom", rgb(rs.skyBottom));
    p->set("uGrid", columns, rows);
    setLightUniforms(*p);
    sky_.Draw(columns, rows);
    ++building_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Added where the sun is in view and no opaque mesh hides it.
void GlRenderer::drawSun(const CameraView& cam) {
    Vector3 toSun = scene_.light ? -scene_.light->transform().forward().normalized() : Vector3{};
    // Well off the view's axis the disc cannot be on screen (and its square would reach behind the eye).
    if (Vector3::Dot(toSun, cam.forward) < 0.3f || !sun_.Ready()) return;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    sun_.use();
    sun_.set("uViewProj", cam.viewProj);
    sun_.set("uCameraPos", cam.eye);
    setLightUniforms(sun_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++building_.drawCalls;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::setCameraUniforms(GlProgram& p, const CameraView& cam) {
    const RenderSettings& rs = RenderSettings::current();
    p.set("uViewProj", cam.viewProj);
    p.set("uCameraPos", cam.eye);
    p.set("uFogColor", rs.fogColor);
    p.set("uFogRange", rs.fog ? Vector2{rs.fogStart, rs.fogEnd} : Vector2{0, 0});
}

// The variant for `item`, in use, with this camera's uniforms; null when it does not compile.
GlProgram* GlRenderer::useMeshVariant(const DrawItem& item, bool movingShadow, bool fog) {
    MeshFeatures f = MeshFeatures::Of(item, MeshFeatures::LitPerPixel(item, Graphics::settings()), pass_.shadowTaps,
                                      movingShadow, fog);
    GlProgram* p = meshVariants_->Get(f);
    if (!p) return nullptr;
    p->use();
    int& stamp = meshVariants_->cameraStamp(f);
    if (stamp == pass_.stamp) return p;
    stamp = pass_.stamp;
    const RenderSettings& rs = RenderSettings::current();
    setCameraUniforms(*p, *pass_.camera);
    setLightUniforms(*p);
    p->set("uAmbient", rgb(rs.ambientLight));
    if (pass_.shadowTaps > 0) {
        p->set("uLightViewProj", shadow_.still().viewProj());
        p->set("uMovingLightViewProj", shadow_.moving().viewProj());
        p->set("uShadowStrength", std::clamp(scene_.light->shadowStrength, 0.0f, 1.0f));
        p->set("uShadowTexel", 1.0f / static_cast<float>(std::max(1, shadow_.still().size())));
        p->set("uShadowMap", 1);
        p->set("uMovingShadowMap", 2);
    }
    p->set("uTexture", 0);
    return p;
}

bool GlRenderer::drawBatch(const DrawItem& item, const GpuMesh& g, const Batch& b, bool movingShadow, bool fog) {
    GlProgram* p = useMeshVariant(item, movingShadow, fog);
    if (!p) return false;
    p->set("uTiling", item.tiling);
    p->set("uSmoothness", std::clamp(item.smoothness, 0.0f, 1.0f));
    if (!item.texture.empty()) glBindTexture(GL_TEXTURE_2D, textures_.get(item.texture));
    if (item.decal) {
        // Pulled towards the camera so it wins the depth test against the surface below.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    instances_->draw(g, b.first, b.count);
    if (item.decal) glDisable(GL_POLYGON_OFFSET_FILL);
    ++building_.drawCalls;
    return true;
}

PixelRect GlRenderer::movingShadowReach(const std::vector<const DrawItem*>& items, const Batch& b) const {
    PixelRect reach;
    if (pass_.shadowTaps == 0 || !shadow_.hasMovingCasters() || !items[b.first]->receiveShadows) return reach;
    const Matrix4x4& moving = shadow_.moving().viewProj();
    const Vector4 casters = shadow_.movingCasters();
    for (size_t i = b.first; i < b.first + b.count && reach != pass_.viewport; ++i) {
        PixelRect r = ShadowReach::Of(items[i]->bounds, moving, casters, pass_.camera->viewProj, pass_.viewport);
        if (!r.empty() && !ShadowReach::WorthSplitting(items[i]->bounds, moving)) return pass_.viewport;
        reach = ShadowReach::Union(reach, r);
    }
    return reach;
}

void GlRenderer::drawItems(const std::vector<const DrawItem*>& items, const std::vector<Batch>& batches) {
    for (const Batch& b : batches) {
        const DrawItem& item = *items[b.first];
        const GpuMesh& g = meshes_.get(b.mesh);
        if (g.indexCount == 0) continue;
        // The moving layer's lookup only inside the rectangle its casters can shadow; a large
        // receiver such as the ground is drawn in parts, each pixel once.
        PixelRect reach = movingShadowReach(items, b);
        bool fog = pass_.fog && BatchReachesFog(items, b, pass_.camera->eye, RenderSettings::current().fogStart);
        bool drawn = true;
        if (reach.empty() || reach == pass_.viewport) {
            drawn = drawBatch(item, g, b, !reach.empty(), fog);
        } else {
            PixelRect parts[5];
            parts[0] = reach;
            int count = 1 + ShadowReach::Outside(pass_.viewport, reach, parts + 1);
            glEnable(GL_SCISSOR_TEST);
            for (int i = 0; i < count && drawn; ++i) {
                glScissor(parts[i].x, parts[i].y, parts[i].width, parts[i].height);
                drawn = drawBatch(item, g, b, i == 0, fog);
            }
            glDisable(GL_SCISSOR_TEST);
        }
        if (!drawn) continue;
        building_.drawnItems += static_cast<int>(b.count);
        building_.triangles += static_cast<long>(b.count) * g.indexCount / 3;
    }
}

void GlRenderer::drawParticles(const CameraView& cam) {
    if (scene_.particles.empty() || !particle_.Ready()) return;
    Vector3 right = cam.right, up = cam.up;
    std::vector<float> v;
    particle_.use();
    setCameraUniforms(particle_, cam);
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
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ui_.use();
    ui_.set("uScreen", Vector2{static_cast<float>(targets_.width()), static_cast<float>(targets_.height())});
    ui_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    useStreamLayout(2);
    // One draw per run of quads that share a texture.
    for (size_t start = 0, end = 0; start < quads.size(); start = end) {
        const std::string& tex = quads[start].texture;
        Vector2 shown;  // the whole picture's size on screen, at the scale of the run's largest quad
        for (; end < quads.size() && quads[end].texture == tex; ++end) {
            const ui::UiQuad& q = quads[end];
            if (q.uv.z != q.uv.x) shown.x = std::max(shown.x, q.rect.width / std::abs(q.uv.z - q.uv.x));
            if (q.uv.w != q.uv.y) shown.y = std::max(shown.y, q.rect.height / std::abs(q.uv.w - q.uv.y));
        }
        // A picture still to come leaves its quads out; they are drawn in the frame it arrives.
        if (GLuint id = textures_.GetPicture(tex, shown.x, shown.y)) {
            ui_.set("uCoverage", tex == ui::kFontTexture ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, id);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
            ++building_.drawCalls;
        }
    }
    glDisable(GL_BLEND);
}

// [SECTION] read-back ------------------------------------------------------------------------

std::vector<unsigned char> GlRenderer::readPixels(int& width, int& height) {
    width = targets_.width();
    height = targets_.height();
    std::vector<unsigned char> px = targets_.readPresent();
    if (px.empty()) return {};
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
