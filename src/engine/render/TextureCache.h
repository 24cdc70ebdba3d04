#pragma once
// GL textures by asset path, loaded once with stb_image. A texture that is missing or unreadable
// is logged once and replaced by a magenta checkerboard, so it is obvious on screen and nothing
// crashes. Built-in names: "" (white), "@spot" (soft round spot), "@placeholder", "@font", and the
// run-time textures of platform/texture.h ("@runtime/<n>").

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace gorge::render {

class TextureCache {
public:
    ~TextureCache();
    GLuint get(const std::string& path);
    int missingCount() const { return missing_; }
    // Frees the GPU copies of run-time textures that nobody holds any more; once per frame.
    void pruneRuntime();

private:
    GLuint upload(int w, int h, const unsigned char* rgba, bool mipmaps, bool nearest);
    std::unordered_map<std::string, GLuint> textures_;
    int missing_ = 0;
    int runtimeCount_ = 0;
};

}  // namespace gorge::render
