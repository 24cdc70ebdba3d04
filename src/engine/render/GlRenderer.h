#pragma once
// The renderer module (order 60): draws every enabled camera into an offscreen target (sky,
// shadowed opaque meshes, decals, blended meshes, particles), then the canvases, and after the
// GUI pass the immediate-mode GUI; it then shows the frame in the window. Headless runs have no
// renderer at all (the factory returns null).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace gorge::render {

class GlRenderer final : public EngineModule, public Renderer {
public:
    // Opens the window and builds the GL resources; null with `error` set when it cannot.
    static std::unique_ptr<GlRenderer> create(const RuntimeOptions& options, std::string& error);
    ~GlRenderer() override;

    const char* moduleName() const override { return "Render"; }
    void render() override;
    void endGui() override;
    void sceneLoaded() override;

    bool writeScreenshot(const std::string& path) override;
    std::vector<unsigned char> readPixels(int& width, int& height) override;
    const RenderStats& stats() const override { return stats_; }
    std::string rendererName() const override;
    bool vsync() const override { return window_->vsync(); }
    SdlWindow& window() { return *window_; }

private:
    GlRenderer() = default;
    bool init(std::string& error);
    void ensureTarget(int w, int h);
    Matrix4x4 shadowPass(const Light& light, const Camera& cam);
    void drawCamera(Camera& cam, const Matrix4x4& lightViewProj);
    void drawItems(const std::vector<const DrawItem*>& items, bool shadowsOn);
    void drawParticles(const Camera& cam, const Matrix4x4& viewProj);
    void drawQuads(const std::vector<ui::UiQuad>& quads);
    void setLightUniforms(GlProgram& p);

    std::unique_ptr<SdlWindow> window_;
    GlProgram mesh_, depth_, sky_, particle_, ui_;
    GpuMeshCache meshes_;
    TextureCache textures_;
    GLuint fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 2048;
    GLuint emptyVao_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0;  // particles and UI, refilled each draw
    SceneView scene_;
    CameraQueue queue_;
    RenderStats stats_, building_;
    bool frameOpen_ = false;
};

}  // namespace gorge::render
