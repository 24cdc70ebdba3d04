#pragma once
// What apps, tools and tests may ask of the renderer, without seeing GL or SDL. The module
// itself is GlRenderer (GlRenderer.h, private to this library).

#include <string>
#include <vector>

namespace gorge::render {

struct RenderStats {
    int drawCalls = 0;     // in the last frame, shadow pass and UI included
    int drawnItems = 0;    // meshes drawn by cameras
    int culledItems = 0;   // meshes skipped by frustum culling
    long triangles = 0;    // triangles sent by cameras, every copy counted
    long shadowTriangles = 0;  // triangles sent to the shadow layers redrawn
    int cameras = 0;
    int shadowPasses = 0;  // shadow layers redrawn: 0 when the maps of an earlier frame still held
    int shadowTexels = 0;  // texels of the shadow layers redrawn
    int screenPasses = 0;  // full-screen passes after the 3D view: resolve, scaling, edge filter
    bool drawn = false;    // false: nothing had changed, so the frame was not drawn again
    int picturesPending = 0;  // UI pictures left out of the frame, to be loaded in the next ones
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // The renderer of the running engine, or null (headless, or no window / GL 3.3).
    static Renderer* instance();
    // Why the last attempt to open the renderer failed ("" if it did not).
    static const std::string& startupError();

    // Writes the last finished frame as a PNG; false, with one logged error, when it cannot.
    virtual bool writeScreenshot(const std::string& path) = 0;
    // RGBA pixels of the last finished frame, top row first.
    virtual std::vector<unsigned char> readPixels(int& width, int& height) = 0;
    virtual const RenderStats& stats() const = 0;
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    virtual std::string rendererName() const = 0;
    // Does a finished frame wait for the display? Not for hidden windows, nor where the driver
    // cannot (Xvfb): then nothing but the caller paces the frames.
    virtual bool vsync() const = 0;

    // Frames drawn (not skipped as unchanged) since the renderer opened.
    virtual long framesDrawn() const = 0;
    // When on (the default), a frame that would look like the last one is not drawn at all, so
    // still screens cost next to nothing; benchmarks of the drawing itself turn it off.
    virtual bool restsWhenStill() const = 0;
    virtual void setRestsWhenStill(bool on) = 0;
    // Seconds a frame may spend loading the UI's pictures (at least one is loaded); the rest are
    // left out and arrive in the next frames, so that a screen is shown before all its pictures
    // are read. Meshes' textures always load at once.
    virtual float pictureLoadBudget() const = 0;
    virtual void setPictureLoadBudget(float seconds) = 0;
};

}  // namespace gorge::render
