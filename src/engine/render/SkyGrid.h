#pragma once
// The sky as the frame's colour clear: a grid of cells over a camera's viewport whose corners
// carry the gradient and the sun's halo (the pixels only blend them), drawn first with no depth
// test. Neighbouring cells share their corners through an index buffer, so a software
// rasteriser's vertex stage, which runs on the main thread, shades each corner once, not six times.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/GlProgram.h"

namespace gorge::render {

class SkyGrid {
public:
    ~SkyGrid();
    // Its program is built on the first Use: only screens with a sky camera need it.
    void Define(bool gles, ProgramBinaryCache* binaries);
    // The sky's program, in use, for the caller's colours and light; null when it does not build.
    GlProgram* Use();
    // Draws columns x rows cells over the bound viewport with the program in use.
    void Draw(int columns, int rows);
    // Two triangles a cell, row by row from the bottom, as indices of the (columns + 1) x (rows + 1)
    // corners, which are numbered the same way.
    static std::vector<uint32_t> Indices(int columns, int rows);

private:
    GlProgram program_;
    GLuint vao_ = 0, indices_ = 0;
    int columns_ = 0, rows_ = 0;  // what `indices_` holds
};

}  // namespace gorge::render
