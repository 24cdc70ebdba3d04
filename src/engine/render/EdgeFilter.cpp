#include "engine/render/EdgeFilter.h"

#include "engine/render/Shaders.h"

namespace gorge::render {

EdgeFilter::~EdgeFilter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void EdgeFilter::Define(bool gles, ProgramBinaryCache* binaries) {
    program_.Define("edge filter", shaders::kFullScreenVertex, shaders::kEdgeFilterFragment, gles, binaries);
}

bool EdgeFilter::Draw(GLuint texture, int sceneWidth, int sceneHeight) {
    if (!program_.Ready()) return false;
    if (!vao_) glGenVertexArrays(1, &vao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    program_.use();
    program_.set("uScene", 0);
    program_.set("uSceneSize", Vector2{static_cast<float>(sceneWidth), static_cast<float>(sceneHeight)});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    return true;
}

}  // namespace gorge::render
