/*
 * Works out which shader features a draw item needs, packs them into an integer key, and keeps one
 * program per key. The features reach both shader stages as the same #define lines, placed ahead
 * of the mesh source.
 */
#include "engine/render/MeshVariants.h"

#include "engine/render/Shaders.h"
#include "platform/log.h"

namespace gorge::render {

MeshFeatures MeshFeatures::Of(const DrawItem& item, bool pixelLighting, int shadowTaps, bool movingShadow,
                              bool fog) {
    MeshFeatures f;
    f.textured = !item.texture.empty();
    f.unlit = item.unlit;
    f.fog = fog;
    f.vertexLit = !item.unlit && !pixelLighting;
    // Unlit items keep the defaults here, so settings that cannot affect them do not split them
    // into extra variants.
    if (!item.unlit) {
        f.specular = pixelLighting && item.smoothness > 0;
        f.shadowTaps = item.receiveShadows ? shadowTaps : 0;
        f.movingShadow = f.shadowTaps > 0 && movingShadow;
    }
    return f;
}

bool MeshFeatures::LitPerPixel(const DrawItem& item, const GraphicsSettings& settings) {
    return settings.pixelLighting || item.smoothness >= settings.pixelLightingFrom;
}

// Must cover each field that defines() prints, or two variants would share a program. The taps
// start above the six flag bits: textured with fog and 4 taps gives 1 + 8 + 256 = 265.
uint32_t MeshFeatures::key() const {
    return (textured ? 1u : 0u) | (unlit ? 2u : 0u) | (specular ? 4u : 0u) | (fog ? 8u : 0u) |
           (vertexLit ? 16u : 0u) | (movingShadow ? 32u : 0u) | static_cast<uint32_t>(shadowTaps) << 6;
}

std::string MeshFeatures::defines() const {
    auto line = [](const char* name, int v) { return std::string("#define ") + name + " " + std::to_string(v) + "\n"; };
    return line("TEXTURED", textured) + line("UNLIT", unlit) + line("SPECULAR", specular) + line("FOG", fog) +
           line("VERTEX_LIT", vertexLit) + line("SHADOW_MOVING", movingShadow) + line("SHADOW_TAPS", shadowTaps);
}

bool MeshVariants::Build(const MeshFeatures& f, std::string& error) {
    auto program = std::make_unique<GlProgram>();
    std::string d = f.defines();
    bool ok = program->build("mesh", d + shaders::kMeshVertex, d + shaders::kMeshFragment, gles_, error, binaries_);
    // A failure is stored as null, so Get finds the entry and does not compile again. Rebuilding a
    // key destroys its earlier program, along with pointers Get returned for it.
    programs_[f.key()] = ok ? std::move(program) : nullptr;
    return ok;
}

GlProgram* MeshVariants::Get(const MeshFeatures& f) {
    auto it = programs_.find(f.key());
    if (it != programs_.end()) return it->second.get();
    std::string error;
    if (!Build(f, error)) Log::Error("Render", "cannot draw meshes of one kind: " + error);
    return programs_[f.key()].get();
}

}  // namespace gorge::render
