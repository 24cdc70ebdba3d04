#include <algorithm>
#include <cmath>

#include "engine/terrain/TerrainSync.h"
#include "platform/render.h"

namespace gorge::terrain {
namespace {

// Grass on the level, earth where it tilts, bare rock on the steep parts: reads as ground from
// the chase camera even with no texture.
void paintBySlope(Mesh& mesh, Color grass) {
    const Color earth{0.5f, 0.4f, 0.28f, 1};
    const Color rock{0.55f, 0.54f, 0.52f, 1};
    mesh.colors.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        float up = mesh.normals.empty() ? 1.0f : mesh.normals[i].y;
        Color c = up > 0.9f ? grass : up > 0.75f ? Color::Lerp(earth, grass, (up - 0.75f) / 0.15f)
                                                 : Color::Lerp(rock, earth, std::max(0.0f, (up - 0.5f) / 0.25f));
        // A little variation by position breaks up the large flat areas.
        float v = 0.93f + 0.07f * std::sin(mesh.vertices[i].x * 0.37f) * std::cos(mesh.vertices[i].z * 0.29f);
        mesh.colors[i] = {c.r * v, c.g * v, c.b * v, 1};
    }
    mesh.MarkChanged();
}

}  // namespace

void SyncMesh(Terrain& terrain, const TerrainData& data) {
    GameObject& go = terrain.gameObject();
    Ref<TerrainMesh> mesh = go.GetComponent<TerrainMesh>();
    if (!mesh) mesh = Ref<TerrainMesh>(&go.AddComponent<TerrainMesh>());
    mesh->color = Color::white();
    mesh->texture = terrain.texture;
    mesh->tiling = terrain.tiling;
    int n = data.heightmapResolution();
    Vector3 size = data.size();
    std::vector<float> metres(data.heights().size());
    std::transform(data.heights().begin(), data.heights().end(), metres.begin(), [&](float h) { return h * size.y; });
    mesh->SetHeights(n, n, metres, {size.x / float(n - 1), size.z / float(n - 1)});
    if (mesh->mesh()) paintBySlope(*mesh->mesh(), terrain.color);
}

}  // namespace gorge::terrain
