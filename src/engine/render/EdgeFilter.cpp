#include "engine/render/EdgeFilter.h"

#include "engine/render/Shaders.h"

namespace gorge::render {

EdgeFilter::~EdgeFilter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeFilter::Build(bool gles, std::string& error) {
    if (!program_.build("edge filter", shaders::kFullScreenVertex, shaders::kEdgeFilterFragment, gles, error))
        return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void EdgeFilter::Draw(GLuint texture, int sceneWidth, int sceneHeight) {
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
}

}  // namespace gorge::render
