#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace gorge::render {

namespace {
std::shared_ptr<Mesh> decalQuad() {
    static std::shared_ptr<Mesh> quad = [] {
        auto m = std::make_shared<Mesh>();
        m->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
        m->normals.assign(4, Vector3::up());
        m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        m->triangles = {0, 2, 1, 0, 3, 2};
        m->MarkChanged();
        return m;
    }();
    return quad;
}

void addMesh(SceneView& out, std::shared_ptr<Mesh> mesh, const Matrix4x4& model, DrawItem item) {
    if (!mesh || mesh->triangles.empty()) return;
    item.bounds = mesh->bounds().Transformed(model);
    item.mesh = std::move(mesh);
    item.model = model;
    out.items.push_back(std::move(item));
}
}  // namespace

void collectScene(SceneView& out) {
    out.items.clear();
    out.particles.clear();
    out.light = nullptr;
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    for (auto& goPtr : engine->objects()) {
        GameObject& go = *goPtr;
        if (!go.alive() || !go.activeInHierarchy()) continue;
        for (auto& c : go.components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->alive() || !b->enabled()) continue;
            if (auto* r = dynamic_cast<MeshRenderer*>(b)) {
                auto filter = go.GetComponent<MeshFilter>();
                if (!filter) continue;
                DrawItem item;
                item.color = r->color;
                item.texture = r->texture.path;
                item.tiling = r->tiling;
                item.castShadows = r->castShadows;
                item.receiveShadows = r->receiveShadows;
                item.unlit = r->unlit;
                item.smoothness = r->smoothness;
                addMesh(out, filter->mesh(), go.transform().localToWorldMatrix(), item);
            } else if (auto* t = dynamic_cast<TerrainMesh*>(b)) {
                DrawItem item;
                item.color = t->color;
                item.texture = t->texture.path;
                item.tiling = t->tiling;
                item.smoothness = 0.05f;
                addMesh(out, t->mesh(), go.transform().localToWorldMatrix(), item);
            } else if (auto* d = dynamic_cast<Decal*>(b)) {
                DrawItem item;
                item.color = d->color;
                item.texture = d->texture.empty() ? "@spot" : d->texture.path;
                item.castShadows = false;
                item.decal = true;
                item.smoothness = 0;
                Transform& tr = go.transform();
                Vector3 s = tr.lossyScale();
                Matrix4x4 model = Matrix4x4::TRS(tr.position(), tr.rotation(), {d->size.x * s.x, 1, d->size.y * s.z});
                addMesh(out, decalQuad(), model, item);
            } else if (auto* p = dynamic_cast<ParticleSystem*>(b)) {
                if (p->particleCount() > 0) out.particles.push_back(p);
            } else if (auto* l = dynamic_cast<Light*>(b)) {
                if (!out.light) out.light = l;
            }
        }
    }
}

void buildQueue(const SceneView& view, const Frustum& frustum, Vector3 eye, CameraQueue& out) {
    out.opaque.clear();
    out.transparent.clear();
    out.culled = 0;
    for (const DrawItem& item : view.items) {
        if (!frustum.intersects(item.bounds)) {
            ++out.culled;
            continue;
        }
        (item.transparent() ? out.transparent : out.opaque).push_back(&item);
    }
    auto dist = [&](const DrawItem* i) { return (i->bounds.center - eye).sqrMagnitude(); };
    std::sort(out.opaque.begin(), out.opaque.end(), [&](auto* a, auto* b) { return dist(a) < dist(b); });
    std::sort(out.transparent.begin(), out.transparent.end(), [&](auto* a, auto* b) {
        if (a->decal != b->decal) return a->decal;
        return dist(a) > dist(b);
    });
}

}  // namespace gorge::render
