#include "engine/render/EdgeFilter.h"

#include <string>

#include "engine/render/Shaders.h"

namespace gorge::render {

namespace {
// The mip level whose texels average a 4x4 block: a cell is four of them across.
constexpr int kMarksLevel = 2;
constexpr int kCellTexels = EdgeFilter::kCellPixels >> kMarksLevel;

void plainState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
}
}  // namespace

EdgeFilter::~EdgeFilter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (levelSampler_) glDeleteSamplers(1, &levelSampler_);
    releaseMarks();
}

std::string EdgeFilter::MarksFragment() {
    return "#define CELL_TEXELS " + std::to_string(kCellTexels) + "\n" + shaders::kEdgeMarksFragment;
}

void EdgeFilter::Define(bool gles, ProgramBinaryCache* binaries) {
    using namespace shaders;
    filter_.Define("edge filter", kFullScreenVertex, kEdgeFilterFragment, gles, binaries);
    cellFilter_.Define("edge filter in cells", kEdgeCellsVertex, kEdgeFilterFragment, gles, binaries);
    marks_.Define("edge marks", kFullScreenVertex, MarksFragment(), gles, binaries);
}

void EdgeFilter::prepare() {
    if (vao_) return;
    glGenVertexArrays(1, &vao_);
    glGenSamplers(1, &levelSampler_);
    glSamplerParameteri(levelSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(levelSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLfloat range[2] = {1, 1};
    glGetFloatv(epoxy_is_desktop_gl() ? GL_POINT_SIZE_RANGE : GL_ALIASED_POINT_SIZE_RANGE, range);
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
    filter_.set("uTargetSize", Vector2{static_cast<float>(viewport[2]), static_cast<float>(viewport[3])});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    return true;
}

void EdgeFilter::releaseMarks() {
    if (marksFbo_) glDeleteFramebuffers(1, &marksFbo_);
    if (marksTexture_) glDeleteTextures(1, &marksTexture_);
    marksFbo_ = marksTexture_ = 0;
    cellsX_ = cellsY_ = 0;
}

bool EdgeFilter::ensureMarks(int width, int height) {
    const int x = (width + kCellPixels - 1) / kCellPixels, y = (height + kCellPixels - 1) / kCellPixels;
    if (marksFbo_ && x == cellsX_ && y == cellsY_) return true;
    releaseMarks();
    glGenTextures(1, &marksTexture_);
    glBindTexture(GL_TEXTURE_2D, marksTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, x, y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &marksFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, marksFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, marksTexture_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) releaseMarks();
    else {
        cellsX_ = x;
        cellsY_ = y;
    }
    return ok;
}

bool EdgeFilter::DrawEdges(GLuint texture, int width, int height) {
    if (!cellFilter_.Ready() || !marks_.Ready()) return false;
    prepare();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!pointsFit_ || !ensureMarks(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return false;
    }
    plainState();
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMarksLevel);
    glGenerateMipmap(GL_TEXTURE_2D);

    // The marks read the small levels through a sampler of their own: the filter's lookups keep
    // the texture's plain filtering of the full-size level.
    glBindFramebuffer(GL_FRAMEBUFFER, marksFbo_);
    glViewport(0, 0, cellsX_, cellsY_);
    glBindSampler(0, levelSampler_);
    marks_.use();
    marks_.set("uScene", 0);
    marks_.set("uLevel", kMarksLevel);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindSampler(0, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    cellFilter_.use();
    cellFilter_.set("uScene", 0);
    cellFilter_.set("uMarks", 1);
    cellFilter_.set("uSceneSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
    cellFilter_.set("uTargetSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
    cellFilter_.set("uCells", cellsX_, cellsY_);
    cellFilter_.set("uCellPixels", static_cast<float>(kCellPixels));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, marksTexture_);
    glDrawArrays(GL_POINTS, 0, cellsX_ * cellsY_);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    return true;
}

}  // namespace gorge::render
