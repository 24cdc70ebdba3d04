#pragma once
// The renderer module (order 60). render() gathers what the frame shows (draw items, cameras,
// canvases); endGui(), after the GUI pass, adds the GUI and draws it all, unless it would look
// exactly like the frame already on screen: then nothing is drawn or swapped. A drawn frame is the
// shadow map (when its casters changed), each camera (the sky over its viewport, opaque batches,
// the sun where nothing hides it, decals, blended meshes, particles), the resolve into the window,
// then canvases and GUI. The targets follow the graphics settings (platform/render.h). Headless
// runs have no renderer at all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/DepthSlices.h"
#include "engine/render/EdgeFilter.h"
#include "engine/render/FrameTargets.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/InstanceBuffer.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ShadowReach.h"
#include "engine/render/SkyGrid.h"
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
    long framesDrawn() const override { return framesDrawn_; }
    bool restsWhenStill() const override { return restsWhenStill_; }
    void setRestsWhenStill(bool on) override { restsWhenStill_ = on; }
    float pictureLoadBudget() const override { return textures_.loadBudget(); }
    void setPictureLoadBudget(float seconds) override { textures_.setLoadBudget(seconds); }
    SdlWindow& window() { return *window_; }

private:
    // A camera as it was when the frame was gathered.
    struct CameraView {
        Vector3 eye;
        Vector3 forward, right, up;
        Matrix4x4 viewProj;
        float focal = 1;  // the projection's y scale: 1 / tan(half the field of view)
        Vector4 rect;
        bool clearSky = true;
        bool isMain = false;
    };

    GlRenderer() = default;
    bool init(std::string& error);
    bool applySettings(bool has3D);
    uint64_t signature() const;
    void drawFrame();
    void drawCamera(const CameraView& cam, bool shadowsOn, bool first);
    void drawSky(const CameraView& cam, int width, int height);
    void drawSun(const CameraView& cam);
    void drawItems(const std::vector<const DrawItem*>& items, const std::vector<Batch>& batches);
    // One batch with or without the moving shadow layer's lookup; false when its variant does not compile.
    bool drawBatch(const DrawItem& item, const GpuMesh& mesh, const Batch& b, bool movingShadow, bool fog);
    // Where the moving layer can shadow the batch's items on screen (empty without shadows).
    PixelRect movingShadowReach(const std::vector<const DrawItem*>& items, const Batch& b) const;
    GlProgram* useMeshVariant(const DrawItem& item, bool movingShadow, bool fog);
    void setCameraUniforms(GlProgram& p, const CameraView& cam);
    void drawParticles(const CameraView& cam);
    void drawQuads(const std::vector<ui::UiQuad>& quads);
    void setLightUniforms(GlProgram& p);

    std::unique_ptr<SdlWindow> window_;
    // What the camera being drawn gives every mesh variant.
    struct MeshPass {
        const CameraView* camera = nullptr;
        int shadowTaps = 0;
        bool fog = false;
        int stamp = 0;
        PixelRect viewport;
    };

    std::unique_ptr<ProgramBinaryCache> binaries_;
    std::unique_ptr<MeshVariants> meshVariants_;
    GlProgram depth_, sun_, particle_, ui_;
    SkyGrid sky_;
    GpuMeshCache meshes_;
    TextureCache textures_;
    std::unique_ptr<InstanceBuffer> instances_;
    FrameTargets targets_;
    ShadowMap shadow_;
    EdgeFilter edgeFilter_;
    DepthSlices depthSlices_;
    int settingsVersion_ = -1;
    bool targetsFor3D_ = false;
    GLuint emptyVao_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0;  // particles and UI, refilled each draw

    SceneView scene_;
    std::vector<CameraView> cameras_;
    std::vector<ui::UiQuad> canvasQuads_, guiQuads_;
    CameraQueue queue_;
    CasterMotion motion_;
    MeshPass pass_;
    int cameraStamp_ = 0;

    RenderStats stats_, building_;
    uint64_t shownSignature_ = 0;
    bool shown_ = false;
    bool frameOpen_ = false;
    bool restsWhenStill_ = true;
    long framesDrawn_ = 0;
};

}  // namespace gorge::render
