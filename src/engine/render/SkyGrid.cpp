/*
 * Draws a grid of cells from an index buffer alone, with no vertex attributes set up here. Define
 * comes first, then Use, which puts the program in use, then Draw, which relies on it still being
 * bound. The index buffer is kept between frames and refilled only when the grid's dimensions
 * change.
 */
#include "engine/render/SkyGrid.h"

#include "engine/render/Shaders.h"

namespace gorge::render {

SkyGrid::~SkyGrid() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

void SkyGrid::Define(bool gles, ProgramBinaryCache* binaries) {
    program_.Define("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles, binaries);
}

GlProgram* SkyGrid::Use() {
    if (!program_.Ready()) return nullptr;
    program_.use();
    return &program_;
}

std::vector<uint32_t> SkyGrid::Indices(int columns, int rows) {
    std::vector<uint32_t> out;
    if (columns <= 0 || rows <= 0) return out;
    out.reserve(static_cast<size_t>(columns) * rows * 6);
    const uint32_t across = static_cast<uint32_t>(columns) + 1;
    for (uint32_t y = 0; y < static_cast<uint32_t>(rows); ++y)
        for (uint32_t x = 0; x < static_cast<uint32_t>(columns); ++x) {
            // With 2 columns a row has 3 corners, so cell x = 1, y = 0 gets a = 1, b = 2, c = 5, d
            // = 4: triangles 1, 2, 5 and 1, 5, 4.
            uint32_t a = y * across + x, b = a + 1, c = a + across + 1, d = a + across;
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    return out;
}

void SkyGrid::Draw(int columns, int rows) {
    if (columns <= 0 || rows <= 0) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &indices_);
    }
    // The element buffer belongs to the vertex array: bound with it, it stays with it.
    glBindVertexArray(vao_);
    if (columns != columns_ || rows != rows_) {
        std::vector<uint32_t> indices = Indices(columns, rows);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        // Recorded only after the upload, so these match the buffer and the next call of the same
        // size skips it.
        columns_ = columns;
        rows_ = rows;
    }
    glDrawElements(GL_TRIANGLES, columns * rows * 6, GL_UNSIGNED_INT, nullptr);
}

}  // namespace gorge::render
