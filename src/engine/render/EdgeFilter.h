#pragma once
// Anti-aliasing by a pass over the finished 3D view: where the brightness of neighbouring pixels
// jumps (an edge), the pixel is blended along the edge. At the window's size the view is already
// in the target and only the cells of 16x16 pixels that hold an edge are filtered, found from the
// view's small mip levels: most of a frame is flat, and every pixel a software rasteriser shades
// costs. Scaled up, one pass filters and scales every pixel. Either costs far less than
// multisampling.

#include <epoxy/gl.h>

#include <string>

#include "engine/render/GlProgram.h"

namespace gorge::render {

class EdgeFilter {
public:
    static constexpr int kCellPixels = 16;

    ~EdgeFilter();
    // Its programs are built on first use: only screens with a 3D view use them.
    void Define(bool gles, ProgramBinaryCache* binaries);
    // Draws `texture` (the 3D view, sceneWidth x sceneHeight) over the bound target's viewport;
    // false, drawing nothing, when the program does not build.
    bool Draw(GLuint texture, int sceneWidth, int sceneHeight);
    // Filters the edges of `texture` (the 3D view, with room for two mip levels below it) over
    // the bound target, which holds a copy of it at the same size. False, drawing nothing, when a
    // program or the marks' target cannot be made, or the driver's points are smaller than a cell.
    bool DrawEdges(GLuint texture, int width, int height);

    // The marks pass's fragment source, with the cell size it is built for.
    static std::string MarksFragment();

private:
    void prepare();  // the objects every pass shares, made on first use
    bool ensureMarks(int width, int height);
    void releaseMarks();

    GlProgram filter_, cellFilter_, marks_;
    GLuint vao_ = 0, levelSampler_ = 0;
    bool pointsFit_ = false;
    GLuint marksFbo_ = 0, marksTexture_ = 0;
    int cellsX_ = 0, cellsY_ = 0;
};

}  // namespace gorge::render
