// Programs kept between runs: the next run loads what the first compiled, and a kept file that is
// damaged, or from another driver, is never used: the program is compiled again and kept anew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/GlProgram.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/Shaders.h"
#include "support/TempFolder.h"

namespace gorge::render {
namespace {

namespace fs = std::filesystem;

// Runs the UI program through a cache folder on disk and checks when a kept binary is loaded and
// when it is refused. Each helper makes its own cache over the same folder, so only files carry
// anything from one call to the next, as between two runs. The damage tests build once, spoil the
// kept file, see the load fail, then build again. GL calls need the context that SetUp makes
// current.
class ProgramBinaries : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The attributes must be set before the window is created, as SDL applies them then.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("binaries", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }
    // GoogleTest calls this even when an assertion ends SetUp early, so either handle may still be
    // null. The context goes before its window.
    void TearDown() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // The UI program built as the renderer builds it, through a cache of `driver`.
    bool build(const std::string& driver, GlProgram& program) {
        ProgramBinaryCache cache(folder.path, driver);
        std::string error;
        bool ok = program.build("ui", shaders::kUiVertex, shaders::kUiFragment, false, error, &cache);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Asks the cache alone, without build()'s fall back to compiling, so false means that nothing
    // usable was kept. The sources need the prelude in front to match what build() kept.
    bool loads(const std::string& driver) {
        ProgramBinaryCache cache(folder.path, driver);
        GLuint id = glCreateProgram();
        bool ok = cache.Load(id, shaderPrelude(false) + shaders::kUiVertex, shaderPrelude(false) + shaders::kUiFragment);
        glDeleteProgram(id);
        return ok;
    }
    // Gives the first match in directory order, or an empty string when there is none.
    std::string keptFile() const {
        for (const auto& e : fs::directory_iterator(folder.path))
            if (e.path().extension() == ".glprog") return e.path().string();
        return "";
    }

    test::TempFolder folder;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

TEST_F(ProgramBinaries, WhatOneRunCompilesTheNextLoads) {
    ASSERT_TRUE(ProgramBinaryCache(folder.path, "driver 1").enabled()) << "llvmpipe hands out program binaries";
    EXPECT_FALSE(loads("driver 1")) << "nothing kept yet";
    GlProgram first;
    ASSERT_TRUE(build("driver 1", first));
    ASSERT_FALSE(keptFile().empty());
    EXPECT_TRUE(loads("driver 1"));
    GlProgram second;
    ASSERT_TRUE(build("driver 1", second));
    EXPECT_NE(second.uniform("uScreen"), -1) << "the loaded program has its uniforms";
    EXPECT_FALSE(loads("driver 2")) << "another driver's program is not used";
}

// The damage is a plain function pointer, so the lambdas given for it can capture nothing.
struct DamageCase {
    const char* name;
    void (*damage)(const std::string& path);
};

class DamagedBinary : public ProgramBinaries, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedBinary, IsRemovedCompiledAgainAndKeptAnew) {
    GlProgram first;
    ASSERT_TRUE(build("driver", first));
    const std::string path = keptFile();
    GetParam().damage(path);
    // This load must come before the check below, since it is what removes the file.
    EXPECT_FALSE(loads("driver"));
    EXPECT_FALSE(fs::exists(path)) << "a damaged file goes";
    GlProgram again;
    ASSERT_TRUE(build("driver", again));
    EXPECT_TRUE(loads("driver")) << "and the program is kept again";
}

void resize(const std::string& path, uintmax_t size) { fs::resize_file(path, size); }
// Opening for both reading and writing keeps the contents. The get moves the position on, so seekp
// goes back to overwrite the same byte. XOR with a nonzero value always changes it: 0x00 becomes
// 0x5a.
void flipByte(const std::string& path, std::streamoff at) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(at);
    char c = 0;
    f.get(c);
    f.seekp(at);
    f.put(static_cast<char>(c ^ 0x5a));
}

// The flips leave the file's length as it was, unlike the three cuts.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedBinary,
    ::testing::Values(DamageCase{"Empty", [](const std::string& p) { resize(p, 0); }},
                      DamageCase{"CutInTheHeader", [](const std::string& p) { resize(p, 10); }},
                      DamageCase{"CutInTheProgram", [](const std::string& p) { resize(p, fs::file_size(p) - 7); }},
                      DamageCase{"WrongMagic", [](const std::string& p) { flipByte(p, 0); }},
                      DamageCase{"AByteOfTheProgramChanged", [](const std::string& p) { flipByte(p, 40); }},
                      DamageCase{"ItsHashChanged", [](const std::string& p) { flipByte(p, 17); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge::render
