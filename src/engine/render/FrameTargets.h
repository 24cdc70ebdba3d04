#pragma once
// Where a frame is drawn. The 3D view goes into a multisampled, possibly smaller target when
// multisampling or a resolution scale asks for one, and is then resolved (and scaled up) into
// the present target, where the UI is drawn at full resolution. With the edge filter (and no
// samples) it goes into a texture instead, which the filter reads: at full size over a copy of
// it in the present target, painting only the edges; scaled, in one pass that scales it up.
// Without any of them, the 3D view is drawn straight into the present target: no full-screen copy
// at all. The present target is the window itself, or an offscreen one for hidden windows, which
// nobody sees but tests read back.

#include <epoxy/gl.h>

#include <vector>

namespace gorge::render {

class FrameTargets {
public:
    ~FrameTargets();
    // (Re)builds the targets when the window size or the settings changed; false when the
    // driver refuses them (logged).
    bool ensure(int windowWidth, int windowHeight, int samples, float scale, bool edgeFilter, bool offscreenPresent);

    void bindScene() const;       // and sets the viewport to the 3D view's size
    // Tells the driver that the bound 3D view's colours are about to be painted over whole.
    void discardSceneColour() const;
    // The finished 3D view into the present target (not when the filter scales it up).
    void resolveScene() const;
    // The 3D view is a texture for the edge filter to draw into the present target.
    bool filtersScene() const { return scene_.texture; }
    // At the window's size the view is copied into the present target and the filter paints
    // only its edges over the copy.
    bool filtersOnlyEdges() const { return filtersScene() && sceneW_ == presentW_ && sceneH_ == presentH_; }
    GLuint sceneTexture() const { return scene_.color; }
    // Full-screen passes between the 3D view and the present target (the edge filter's included).
    int screenPasses() const;
    void bindPresent() const;     // and sets the viewport to the window's size
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }
    int width() const { return presentW_; }
    int height() const { return presentH_; }
    bool presentsToWindow() const { return presentFbo_ == 0; }
    // RGBA of the last shown frame, bottom row first.
    std::vector<unsigned char> readPresent() const;

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        bool texture = false;  // color is a texture, not a renderbuffer
    };
    static bool build(Target& t, int w, int h, int samples, bool withDepth, bool textureColor = false);
    static void release(Target& t);
    void releaseAll();

    Target scene_, resolve_, present_;
    GLuint presentFbo_ = 0;  // 0: the window
    GLuint sceneFbo_ = 0;    // the fbo the 3D view draws into (may be the present one)
    int sceneW_ = 0, sceneH_ = 0, presentW_ = 0, presentH_ = 0;
    int samples_ = 0;
    float scale_ = 0;
    bool edgeFilter_ = false;
    bool offscreen_ = false;
    bool built_ = false;
    bool canInvalidate_ = false;
};

}  // namespace gorge::render
