#pragma once
// Anti-aliasing by one pass over the finished 3D view: where the brightness of neighbouring
// pixels jumps (an edge), the pixel is blended along the edge. It costs one full-screen pass,
// where multisampling costs a software rasteriser several. The same pass scales the view up to
// the window when the resolution scale is below 1.

#include <epoxy/gl.h>

#include "engine/render/GlProgram.h"

namespace gorge::render {

class EdgeFilter {
public:
    ~EdgeFilter();
    // Its program is built on the first Draw: only screens with a 3D view use it.
    void Define(bool gles, ProgramBinaryCache* binaries);
    // Draws `texture` (the 3D view, sceneWidth x sceneHeight) into the bound target's viewport;
    // false, drawing nothing, when the program does not build.
    bool Draw(GLuint texture, int sceneWidth, int sceneHeight);

private:
    GlProgram program_;
    GLuint vao_ = 0;
};

}  // namespace gorge::render
