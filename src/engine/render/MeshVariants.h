#pragma once
// The lit-mesh program in the variants a frame uses, each compiled (on first use) with only the
// code its material and the quality level need. A software rasteriser such as llvmpipe runs both
// sides of every branch under a mask, so a feature switched off by a uniform still costs its full
// price per pixel; on a phone the variants save the branches and the registers.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderQueue.h"
#include "platform/render.h"

namespace gorge::render {

struct MeshFeatures {
    bool textured = false;
    bool unlit = false;
    bool specular = false;
    bool fog = false;
    bool vertexLit = false;  // light per vertex: no highlights; shadows, if any, per pixel
    int shadowTaps = 0;      // 0, 1 or 4
    bool movingShadow = false;  // with shadows: the moving layer looked up as well as the still one

    // What `item` needs with this frame's lighting, shadows (0, 1 or 4 taps; the moving layer or
    // not) and fog.
    static MeshFeatures Of(const DrawItem& item, bool pixelLighting, int shadowTaps, bool movingShadow, bool fog);
    // Whether `item` is lit per pixel under `settings`.
    static bool LitPerPixel(const DrawItem& item, const GraphicsSettings& settings);
    uint32_t key() const;
    // The #define lines the variant is compiled with.
    std::string defines() const;
};

class MeshVariants {
public:
    explicit MeshVariants(bool gles, ProgramBinaryCache* binaries = nullptr) : gles_(gles), binaries_(binaries) {}
    // The variant's program, built on first use; null (the error logged once) when it does not compile.
    GlProgram* Get(const MeshFeatures& f);
    // Builds a variant now, so that a shader that does not compile fails start-up.
    bool Build(const MeshFeatures& f, std::string& error);

    // Stamp of the camera whose uniforms a variant last received; the renderer sets them again
    // when the stamp differs.
    int& cameraStamp(const MeshFeatures& f) { return stamps_[f.key()]; }

private:
    bool gles_;
    ProgramBinaryCache* binaries_;
    std::map<uint32_t, std::unique_ptr<GlProgram>> programs_;  // null: refused
    std::map<uint32_t, int> stamps_;
};

}  // namespace gorge::render
