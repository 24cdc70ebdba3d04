#pragma once
// GL textures by asset path, loaded once with stb_image. A texture that is missing or unreadable
// is logged once and replaced by a magenta checkerboard, so it is obvious on screen and nothing
// crashes. Built-in names: "" (white), "@spot" (soft round spot), "@placeholder", "@font", and the
// run-time textures of platform/texture.h ("@runtime/<n>").
// Meshes get pictures with mipmaps at full size. The UI's pictures are drawn near the size they are
// shown, so they are kept without mipmaps, halved while they stay at least that size (a tile shown
// at half its file's size keeps a quarter of the texels), and loaded within a budget of time per
// frame, so that a screen shows before all its pictures are read; the built-in ones load at once.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace gorge::render {

class TextureCache {
public:
    ~TextureCache();
    // A mesh's texture.
    GLuint get(const std::string& path);
    // A UI picture for quads that show the whole picture `shownWidth` x `shownHeight` pixels (or a
    // part of it at that scale). 0 for a picture file not loaded yet once this frame's budget is
    // spent (the first of a frame always loads); such a picture counts as pending. A picture shown
    // larger than it was kept for is read again at the finer size, and drawn coarse until then.
    GLuint GetPicture(const std::string& path, float shownWidth, float shownHeight);
    // Starts a frame's budget and pending count.
    void beginFrame();
    int pending() const { return static_cast<int>(pending_.size()); }
    float loadBudget() const { return budget_; }
    void setLoadBudget(float seconds) { budget_ = seconds; }
    int missingCount() const { return missing_; }
    // Frees the GPU copies of run-time textures that nobody holds any more; once per frame.
    void pruneRuntime();

private:
    struct Picture {
        GLuint id = 0;
        int fileWidth = 0, fileHeight = 0;
        int halvings = 0;  // times the file's picture was halved for the GPU's copy
    };
    GLuint upload(int w, int h, const unsigned char* rgba, bool mipmaps, bool nearest, bool singleChannel = false);
    static void setFilters(bool mipmaps, bool nearest);
    bool compressOpaque();
    // A new magenta checkerboard for `path`, logged once unless it is the built-in one.
    GLuint placeholder(const std::string& path);
    Picture loadPicture(const std::string& path, float shownWidth, float shownHeight);
    std::unordered_map<std::string, GLuint> textures_;
    std::unordered_map<std::string, Picture> pictures_;
    float budget_ = 0.008f;  // half a frame at 60 a second
    double spent_ = 0;       // seconds this frame spent loading picture files
    int loadedThisFrame_ = 0;
    std::vector<std::string> pending_;
    int missing_ = 0;
    int runtimeCount_ = 0;
    int compress_ = -1;  // unknown until the first picture
};

}  // namespace gorge::render
