/*
 * Smooths the edges of a finished view in one of two ways. Draw filters every pixel in a single
 * full-screen triangle. FindEdges reduces the view to a texture with a pixel per block, then to a
 * marks texture with a pixel per cell, and DrawEdges draws one point per cell using those marks.
 * DrawEdges checks nothing itself and relies on the vertex array, targets and cell counts of a
 * FindEdges that returned true for the same size. The passes leave depth testing, blending and
 * culling off.
 */
#include "engine/render/EdgeFilter.h"

#include <string>

#include "engine/render/Shaders.h"

namespace gorge::render {

namespace {
constexpr int kCellBlocks = EdgeFilter::kCellPixels / EdgeFilter::kBlockPixels;

// Depth writes go off here and each pass turns them on again at its end: a mask left off would
// also make a later glClear of the depth buffer do nothing.
void plainState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
}

// Rounds up so that a partly covered cell at the edge still counts: 1080 pixels in cells of 16
// give 1095 / 16 = 68, where plain division gives 67.
int cellsFor(int pixels, int cellPixels) { return (pixels + cellPixels - 1) / cellPixels; }

// A one-channel or RGBA texture of `w` x `h` with its framebuffer; false (both released) when
// the driver cannot draw into it.
bool makeTarget(GLuint& fbo, GLuint& texture, GLenum format, int w, int h) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum layout = format == GL_R8 ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, layout, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
}  // namespace

EdgeFilter::~EdgeFilter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    releaseTargets();
}

std::string EdgeFilter::MarksFragment() {
    return "#define CELL_BLOCKS " + std::to_string(kCellBlocks) + "\n" + shaders::kEdgeMarksFragment;
}

void EdgeFilter::Define(bool gles, ProgramBinaryCache* binaries) {
    using namespace shaders;
    filter_.Define("edge filter", kFullScreenVertex, kEdgeFilterFragment, gles, binaries);
    cellFilter_.Define("edge filter in cells", kEdgeCellsVertex, kEdgeFilterFragment, gles, binaries);
    blocks_.Define("edge blocks", kFullScreenVertex, kEdgeBlocksFragment, gles, binaries);
    marks_.Define("edge marks", kFullScreenVertex, MarksFragment(), gles, binaries);
}

void EdgeFilter::prepare() {
    if (vao_) return;
    // The vertex array holds no attributes, but core profiles refuse to draw without one bound.
    glGenVertexArrays(1, &vao_);
    GLfloat range[2] = {1, 1};
    glGetFloatv(epoxy_is_desktop_gl() ? GL_POINT_SIZE_RANGE : GL_ALIASED_POINT_SIZE_RANGE, range);
    // DrawEdges covers a cell with a single point, so the largest point size must reach 16 pixels.
    // The starting value of 1 counts as too small if the query writes nothing.
    pointsFit_ = range[1] >= kCellPixels;
    // Phones take a point's size from the vertex shader as it is; desktop GL is told to.
    if (epoxy_is_desktop_gl()) glEnable(GL_PROGRAM_POINT_SIZE);
}

bool EdgeFilter::Draw(GLuint texture, int sceneWidth, int sceneHeight) {
    if (!filter_.Ready()) return false;
    prepare();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    plainState();
    filter_.use();
    filter_.set("uScene", 0);
    filter_.set("uSceneSize", Vector2{static_cast<float>(sceneWidth), static_cast<float>(sceneHeight)});
    // The caller's viewport gives the output size, which is how one pass can also scale the view.
    filter_.set("uTargetSize", Vector2{static_cast<float>(viewport[2]), static_cast<float>(viewport[3])});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    return true;
}

void EdgeFilter::releaseTargets() {
    for (GLuint* fbo : {&blocksFbo_, &marksFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (GLuint* texture : {&blocksTexture_, &marksTexture_})
        if (*texture) glDeleteTextures(1, texture);
    blocksFbo_ = blocksTexture_ = marksFbo_ = marksTexture_ = 0;
    cellsX_ = cellsY_ = blocksX_ = blocksY_ = 0;
}

bool EdgeFilter::ensureTargets(int width, int height) {
    const int x = cellsFor(width, kCellPixels), y = cellsFor(height, kCellPixels);
    if (marksFbo_ && x == cellsX_ && y == cellsY_) return true;
    releaseTargets();
    const int bx = cellsFor(width, kBlockPixels), by = cellsFor(height, kBlockPixels);
    // The second target may fail after the first was made; releaseTargets frees whatever exists
    // and zeroes the names and counts, so the next call starts over.
    if (!makeTarget(blocksFbo_, blocksTexture_, GL_R8, bx, by) || !makeTarget(marksFbo_, marksTexture_, GL_RGBA8, x, y)) {
        releaseTargets();
        return false;
    }
    cellsX_ = x;
    cellsY_ = y;
    blocksX_ = bx;
    blocksY_ = by;
    return true;
}

bool EdgeFilter::FindEdges(GLuint texture, int width, int height) {
    if (!cellFilter_.Ready() || !blocks_.Ready() || !marks_.Ready()) return false;
    prepare();
    // Read before ensureTargets, because makeTarget leaves its own framebuffer bound; the binding
    // goes back at the end whether or not the targets could be made.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const bool ready = pointsFit_ && ensureTargets(width, height);
    if (ready) {
        plainState();
        glBindVertexArray(vao_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindFramebuffer(GL_FRAMEBUFFER, blocksFbo_);
        glViewport(0, 0, blocksX_, blocksY_);
        blocks_.use();
        blocks_.set("uScene", 0);
        blocks_.set("uSceneSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
        glDrawArrays(GL_TRIANGLES, 0, 3);

        glBindFramebuffer(GL_FRAMEBUFFER, marksFbo_);
        glViewport(0, 0, cellsX_, cellsY_);
        // The marks pass reads what the blocks pass has just drawn, so the two cannot trade
        // places.
        glBindTexture(GL_TEXTURE_2D, blocksTexture_);
        marks_.use();
        marks_.set("uBlocks", 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDepthMask(GL_TRUE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return ready;
}

void EdgeFilter::DrawEdges(GLuint texture, int width, int height) {
    plainState();
    glBindVertexArray(vao_);
    glViewport(0, 0, width, height);
    cellFilter_.use();
    cellFilter_.set("uScene", 0);
    cellFilter_.set("uMarks", 1);
    cellFilter_.set("uSceneSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
    cellFilter_.set("uTargetSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
    cellFilter_.set("uCells", cellsX_, cellsY_);
    cellFilter_.set("uCellPixels", static_cast<float>(kCellPixels));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, marksTexture_);
    // No vertex data is read: the count alone gives a vertex per cell, so 1920 x 1080 makes 120 x
    // 68 = 8160 points.
    glDrawArrays(GL_POINTS, 0, cellsX_ * cellsY_);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}

}  // namespace gorge::render
