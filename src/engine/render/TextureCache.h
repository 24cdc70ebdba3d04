#pragma once
// GL textures by asset path, loaded once with stb_image. A texture that is missing or unreadable
// is logged once and replaced by a magenta checkerboard, so it is obvious on screen and nothing
// crashes. Built-in names: "" (white), "@spot" (soft round spot), "@placeholder", "@font", and the
// run-time textures of platform/texture.h ("@runtime/<n>").
// Pictures from files may also be loaded within a budget of time per frame (the UI's, so that a
// screen shows before all its pictures are read); the built-in ones always load at once.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace gorge::render {

class TextureCache {
public:
    ~TextureCache();
    GLuint get(const std::string& path);
    // As get(), but 0 for a picture file not loaded yet once this frame's budget is spent (the
    // first of a frame always loads); such a picture counts as pending.
    GLuint getWithinBudget(const std::string& path);
    // Starts a frame's budget and pending count.
    void beginFrame();
    int pending() const { return static_cast<int>(pending_.size()); }
    float loadBudget() const { return budget_; }
    void setLoadBudget(float seconds) { budget_ = seconds; }
    int missingCount() const { return missing_; }
    // Frees the GPU copies of run-time textures that nobody holds any more; once per frame.
    void pruneRuntime();

private:
    GLuint upload(int w, int h, const unsigned char* rgba, bool mipmaps, bool nearest, bool singleChannel = false);
    std::unordered_map<std::string, GLuint> textures_;
    float budget_ = 0.008f;  // half a frame at 60 a second
    double spent_ = 0;       // seconds this frame spent loading picture files
    int loadedThisFrame_ = 0;
    std::vector<std::string> pending_;
    int missing_ = 0;
    int runtimeCount_ = 0;
};

}  // namespace gorge::render
