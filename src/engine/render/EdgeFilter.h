#pragma once
// Anti-aliasing by one pass over the finished 3D view: where the brightness of neighbouring
// pixels jumps (an edge), the pixel is blended along the edge. It costs one full-screen pass,
// where multisampling costs a software rasteriser several. The same pass scales the view up to
// the window when the resolution scale is below 1.

#include <epoxy/gl.h>

#include <string>

#include "engine/render/GlProgram.h"

namespace gorge::render {

class EdgeFilter {
public:
    ~EdgeFilter();
    bool Build(bool gles, std::string& error);
    // Draws `texture` (the 3D view, sceneWidth x sceneHeight) into the bound target's viewport.
    void Draw(GLuint texture, int sceneWidth, int sceneHeight);

private:
    GlProgram program_;
    GLuint vao_ = 0;
};

}  // namespace gorge::render
