#include "engine/render/InstanceBuffer.h"

namespace gorge::render {

namespace {
// Model (column major), normal matrix (3 x 3), colour: the colour rides with the instance so
// that copies of one mesh differing only in colour (planks, posts, the bike's parts) share a draw.
constexpr size_t kFloatsPerInstance = 16 + 9 + 4;
constexpr GLuint kModelLocation = 4;  // mat4 at 4..7, mat3 at 8..10, vec4 at 11 (see the mesh shader)
constexpr GLuint kNormalLocation = 8;
constexpr GLuint kColorLocation = 11;
constexpr GLuint kAttributes = kColorLocation - kModelLocation + 1;

// Inverse transpose of the model's 3 x 3 part, from the cofactors: cheaper than a 4 x 4 inverse
// and right for non-uniform scale.
void appendNormalMatrix(const Matrix4x4& m, std::vector<float>& out) {
    Vector3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
        c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    Vector3 r0 = Vector3::Cross(c1, c2), r1 = Vector3::Cross(c2, c0), r2 = Vector3::Cross(c0, c1);
    float det = Vector3::Dot(c0, r0);
    float inv = det != 0 ? 1.0f / det : 1.0f;
    // Columns of the inverse transpose are the cofactor rows.
    out.insert(out.end(), {r0.x * inv, r0.y * inv, r0.z * inv, r1.x * inv, r1.y * inv, r1.z * inv, r2.x * inv,
                           r2.y * inv, r2.z * inv});
}
}  // namespace

InstanceBuffer::InstanceBuffer() { glGenBuffers(1, &vbo_); }
InstanceBuffer::~InstanceBuffer() { glDeleteBuffers(1, &vbo_); }

void InstanceBuffer::upload(const std::vector<const DrawItem*>& items) {
    data_.clear();
    data_.reserve(items.size() * kFloatsPerInstance);
    for (const DrawItem* item : items) {
        data_.insert(data_.end(), item->model.m, item->model.m + 16);
        appendNormalMatrix(item->model, data_);
        data_.insert(data_.end(), {item->color.r, item->color.g, item->color.b, item->color.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
}

void InstanceBuffer::draw(const GpuMesh& mesh, size_t first, size_t count) {
    if (mesh.indexCount == 0 || count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerInstance * sizeof(float);
    const size_t base = first * kFloatsPerInstance * sizeof(float);
    for (GLuint i = 0; i < kAttributes; ++i) {
        GLuint loc = kModelLocation + i;
        // Four columns of four, three of three, then the colour's four.
        size_t offset = i < 4 ? i * 4 : i < 7 ? 16 + (i - 4) * 3 : 25;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, i < 4 || i == 7 ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    static_assert(kNormalLocation == kModelLocation + 4 && kColorLocation == kNormalLocation + 3);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace gorge::render
