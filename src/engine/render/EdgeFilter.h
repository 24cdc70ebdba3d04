#pragma once
// Anti-aliasing by a pass over the finished 3D view: where the brightness of neighbouring pixels
// jumps (an edge), the pixel is blended along the edge. At the window's size only the cells of
// 16x16 pixels that hold an edge are filtered, over a copy of the view: most of a frame is flat,
// and every pixel a software rasteriser shades costs. The cells are found from the brightness of
// 4x4 blocks, in two small passes that can run before the copy, so the copy's wait for the view
// is the only wait of the frame's end. Scaled up, one pass filters and scales every pixel. Either
// costs far less than multisampling.

#include <epoxy/gl.h>

#include <string>

#include "engine/render/GlProgram.h"

namespace gorge::render {

class EdgeFilter {
public:
    static constexpr int kCellPixels = 16;
    static constexpr int kBlockPixels = 4;  // the blocks shader's four lookups average 4x4

    ~EdgeFilter();
    // Its programs are built on first use: only screens with a 3D view use them.
    void Define(bool gles, ProgramBinaryCache* binaries);
    // Draws `texture` (the 3D view, sceneWidth x sceneHeight) over the bound target's viewport;
    // false, drawing nothing, when the program does not build.
    bool Draw(GLuint texture, int sceneWidth, int sceneHeight);
    // Marks the cells of `texture` (the 3D view at the window's size) that hold an edge, for
    // DrawEdges. Leaves the framebuffer binding as it was. False, marking nothing, when a
    // program or a target cannot be made, or the driver's points are smaller than a cell.
    bool FindEdges(GLuint texture, int width, int height);
    // Filters the cells FindEdges marked over the bound target, which holds a copy of the view.
    void DrawEdges(GLuint texture, int width, int height);

    // The marks pass's fragment source, with the cell size it is built for.
    static std::string MarksFragment();

private:
    void prepare();  // the objects every pass shares, made on first use
    bool ensureTargets(int width, int height);
    void releaseTargets();

    GlProgram filter_, cellFilter_, blocks_, marks_;
    GLuint vao_ = 0;
    bool pointsFit_ = false;
    GLuint blocksFbo_ = 0, blocksTexture_ = 0, marksFbo_ = 0, marksTexture_ = 0;
    int cellsX_ = 0, cellsY_ = 0, blocksX_ = 0, blocksY_ = 0;
};

}  // namespace gorge::render
