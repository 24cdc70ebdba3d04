// The renderer's shaders are one source for desktop GL and phones: every one of them compiles
// and links in a GL 3.3 core context and in a GLES 3.0 one (Mesa offers both). The game builds
// most of them on first use, so a broken one would otherwise show only on the screen that needs it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/EdgeFilter.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/Shaders.h"

namespace gorge::render {
namespace {

struct ContextCase {
    const char* name;
    int profile, major, minor;
    bool gles;
};

class Shaders : public ::testing::TestWithParam<ContextCase> {};

TEST_P(Shaders, AllCompileAndLink) {
    const ContextCase& c = GetParam();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, c.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c.minor);
    SDL_Window* window = SDL_CreateWindow("shaders", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_EQ(epoxy_is_desktop_gl(), !c.gles);
    {
        using namespace shaders;
        const std::string marks = EdgeFilter::MarksFragment();
        const char* sources[][3] = {{"depth", kDepthVertex, kDepthFragment},
                                    {"edge filter", kFullScreenVertex, kEdgeFilterFragment},
                                    {"edge filter in cells", kEdgeCellsVertex, kEdgeFilterFragment},
                                    {"edge marks", kFullScreenVertex, marks.c_str()},
                                    {"sky", kSkyVertex, kSkyFragment},
                                    {"sun", kSunVertex, kSunFragment},
                                    {"particle", kParticleVertex, kParticleFragment},
                                    {"ui", kUiVertex, kUiFragment}};
        for (auto& s : sources) {
            GlProgram program;
            std::string error;
            EXPECT_TRUE(program.build(s[0], s[1], s[2], c.gles, error)) << error;
        }
        // Every variant of the mesh program a material can ask for, at every quality.
        MeshVariants variants(c.gles);
        for (int kind = 0; kind < 16; ++kind) {
            DrawItem item;
            item.texture = kind & 1 ? "t" : "";
            item.unlit = kind & 2;
            item.smoothness = kind & 4 ? 0.5f : 0.0f;
            item.receiveShadows = kind & 8;
            for (bool pixelLighting : {false, true})
                for (int taps : {0, 1, 4})
                    for (bool moving : {false, true})
                        for (bool fog : {false, true}) {
                            MeshFeatures f = MeshFeatures::Of(item, pixelLighting, taps, moving, fog);
                            std::string error;
                            EXPECT_TRUE(variants.Build(f, error)) << f.defines() << error;
                        }
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Contexts, Shaders,
                         ::testing::Values(ContextCase{"DesktopCore33", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                           ContextCase{"Gles3", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge::render
