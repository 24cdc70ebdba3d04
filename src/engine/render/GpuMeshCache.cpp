/*
 * Builds a vertex array, vertex buffer and index buffer from a Mesh and keeps them in a table
 * keyed by the mesh's address. A lookup returns the stored copy if it is current, otherwise it
 * frees that copy and uploads a new one; a separate sweep frees entries whose mesh is gone. OpenGL
 * is called throughout, destructor included, so a context must be current.
 */
#include "engine/render/GpuMeshCache.h"

#include <vector>

namespace gorge::render {

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, e] : entries_) release(e.gpu);
}

void GpuMeshCache::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    // Zeroed names make a second release of the same entry do nothing.
    g = {};
}

const GpuMesh& GpuMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    Entry& e = entries_[mesh.get()];
    // The address alone does not identify a mesh, since a new one may be allocated where a dead
    // one was. The weak pointer locks to null once its mesh is gone, which exposes the reuse.
    if (e.mesh.lock() == mesh && e.version == mesh->version()) return e.gpu;
    release(e.gpu);
    e.mesh = mesh;
    e.version = mesh->version();

    // Interleaved: position 3, normal 3, uv 2, colour 4.
    const Mesh& m = *mesh;
    std::vector<float> data;
    data.reserve(m.vertices.size() * 12);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        Vector3 p = m.vertices[i];
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    std::vector<GLuint> indices;
    indices.reserve(m.triangles.size());
    for (int t : m.triangles)
        if (t >= 0 && static_cast<size_t>(t) < m.vertices.size()) indices.push_back(static_cast<GLuint>(t));
    indices.resize(indices.size() / 3 * 3);

    GpuMesh& g = e.gpu;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // The vertex array records this binding, so it must be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    // Counted in floats: the attributes start at 0, 3, 6 and 8.
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += sizes[a];
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
    return g;
}

void GpuMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace gorge::render
