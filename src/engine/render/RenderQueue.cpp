#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/core/LiveComponents.h"
#include "engine/render/Hasher.h"
#include "engine/render/Primitives.h"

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

// Last frame's items, to keep the world matrix, box and pose key of those whose source, pose and
// mesh are unchanged: most of a scene rests (5000 stones on the terrain stage) and redoing them
// every frame was a good part of the frame's own work. Items mostly come in last frame's order.
class KeptItems {
public:
    explicit KeptItems(const std::vector<DrawItem>& previous) : previous_(previous) {}

    const DrawItem* Find(const DrawItem& item, const Mesh& mesh) {
        size_t at = next_ < previous_.size() && previous_[next_].source == item.source ? next_ : lookup(item.source);
        if (at >= previous_.size()) return nullptr;
        next_ = at + 1;
        const DrawItem& p = previous_[at];
        bool same = p.sourceId == item.sourceId && p.poseStamp == item.poseStamp && p.mesh.get() == &mesh &&
                    p.meshVersion == mesh.version();
        return same ? &p : nullptr;
    }

private:
    size_t lookup(const void* source) {
        if (index_.empty())
            for (size_t i = 0; i < previous_.size(); ++i) index_.emplace(previous_[i].source, i);
        auto it = index_.find(source);
        return it == index_.end() ? previous_.size() : it->second;
    }

    const std::vector<DrawItem>& previous_;
    size_t next_ = 0;
    std::unordered_map<const void*, size_t> index_;
};

// `model` is asked for only when last frame's matrix cannot be kept; a `poseStamp` of 0 never is.
template <class Model>
void addMesh(SceneView& out, KeptItems& kept, std::shared_ptr<Mesh> mesh, DrawItem item, const Object& from,
             const void* source, uint64_t poseStamp, Model&& model) {
    if (!mesh || mesh->triangles.empty()) return;
    item.source = source;
    item.sourceId = from.instanceId();
    item.poseStamp = poseStamp;
    item.meshVersion = mesh->version();
    if (const DrawItem* last = poseStamp ? kept.Find(item, *mesh) : nullptr) {
        item.model = last->model;
        item.bounds = last->bounds;
        item.poseKey = last->poseKey;
    } else {
        item.model = model();
        item.bounds = mesh->bounds().Transformed(item.model);
        Hasher h;
        h.addPose(item.model);
        item.poseKey = h.value();
    }
    item.mesh = std::move(mesh);
    out.items.push_back(std::move(item));
}
}  // namespace

void collectScene(SceneView& out) {
    std::swap(out.items, out.previous);
    out.items.clear();
    out.particles.clear();
    out.light = nullptr;
    KeptItems kept(out.previous);
    // Renderers in the order they are listed, which holds from frame to frame; the few of the
    // other kinds in the scene's order, since that picks the light and orders blended particles.
    liveComponents<MeshRenderer>().ForEachActive([&](MeshRenderer& r) {
        auto filter = r.GetComponent<MeshFilter>();
        if (!filter) return;
        DrawItem item;
        item.color = r.color;
        item.texture = r.texture.path;
        item.tiling = r.tiling;
        item.castShadows = r.castShadows;
        item.receiveShadows = r.receiveShadows;
        item.unlit = r.unlit;
        item.smoothness = r.smoothness;
        const Transform& tr = r.transform();
        addMesh(out, kept, filter->mesh(), item, r, &r, tr.changeStamp(), [&] { return tr.localToWorldMatrix(); });
    });
    for (TerrainMesh* t : liveComponents<TerrainMesh>().Active()) {
        DrawItem item;
        item.color = t->color;
        item.texture = t->texture.path;
        item.tiling = t->tiling;
        item.smoothness = 0.05f;
        const Transform& tr = t->transform();
        const uint64_t stamp = tr.changeStamp();
        auto world = [&] { return tr.localToWorldMatrix(); };
        const TileSet& set = out.terrainTiles.Get(*t);
        if (set.tiles.empty()) addMesh(out, kept, t->mesh(), item, *t, t, stamp, world);
        // Each tile is its own item (and caster) with its own source: one source showing
        // meshes that change from frame to frame would count as moving.
        for (const TerrainTile& tile : set.tiles) {
            item.tile = &tile;
            addMesh(out, kept, tile.levels.front().mesh, item, *t, &tile, stamp, world);
        }
        // Blocks only stand in for far tiles in a camera's view; the tiles cast the shadows.
        item.castShadows = false;
        for (const TerrainTile& block : set.blocks) {
            item.tile = &block;
            addMesh(out, kept, block.levels.front().mesh, item, *t, &block, stamp, world);
        }
    }
    for (Decal* d : liveComponents<Decal>().Active()) {
        DrawItem item;
        item.color = d->color;
        item.texture = d->texture.empty() ? "@spot" : d->texture.path;
        item.castShadows = false;
        item.decal = true;
        item.smoothness = 0;
        // Its size is a field, not a pose: made anew each frame (there are few).
        addMesh(out, kept, decalQuad(), item, *d, d, 0, [&] {
            const Transform& tr = d->transform();
            Vector3 s = tr.lossyScale();
            return Matrix4x4::TRS(tr.position(), tr.rotation(), {d->size.x * s.x, 1, d->size.y * s.z});
        });
    }
    for (ParticleSystem* p : liveComponents<ParticleSystem>().Active())
        if (p->particleCount() > 0) out.particles.push_back(p);
    std::vector<Light*> lights = liveComponents<Light>().Active();
    if (!lights.empty()) out.light = lights.front();
    out.previous.clear();
    out.terrainTiles.Collect();
}

bool sameMaterial(const DrawItem& a, const DrawItem& b) {
    return a.texture == b.texture && a.tiling == b.tiling && a.unlit == b.unlit &&
           a.receiveShadows == b.receiveShadows && a.smoothness == b.smoothness && a.decal == b.decal;
}

bool BatchReachesFog(const std::vector<const DrawItem*>& items, const Batch& b, Vector3 eye, float fogStart) {
    for (size_t i = b.first; i < b.first + b.count; ++i) {
        const Bounds& box = items[i]->bounds;
        Vector3 far = Vector3::Max(box.max() - eye, eye - box.min());  // the farthest corner's offsets
        if (far.sqrMagnitude() >= fogStart * fogStart) return true;
    }
    return false;
}

namespace {
float distanceToBox(const Bounds& b, Vector3 p) {
    Vector3 d = Vector3::Max(Vector3::zero(), Vector3::Max(b.min() - p, p - b.max()));
    return d.magnitude();
}

// Orders by mesh, then by material, so that equal neighbours form the batches. Materials are
// compared field by field; the texture name last, since it is the dearest to compare.
bool materialLess(const DrawItem& a, const DrawItem& b) {
    auto key = [](const DrawItem& i) {
        return std::make_tuple(i.tiling.x, i.tiling.y, i.unlit, i.receiveShadows, i.smoothness);
    };
    auto ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    return a.texture < b.texture;
}

// A terrain tile in a block that is drawn whole is drawn by it; a block that is not, by its parts.
// Every item of a block decides alike, from the block's own box.
bool drawnOnItsOwn(const TerrainTile& tile, const Matrix4x4& model, Vector3 eye, float pixelsPerMetre) {
    auto whole = [&](const TerrainTile& b) {
        return DrawsWhole(b, distanceToBox(b.bounds.Transformed(model), eye), pixelsPerMetre);
    };
    for (const TerrainTile* b = tile.block; b; b = b->block)
        if (whole(*b)) return false;
    return !tile.isBlock || whole(tile);
}

// Far terrain tiles and round primitives narrow on screen are drawn with coarser copies.
const std::shared_ptr<Mesh>& meshToDraw(const DrawItem& item, float distance, const CullLimits& limits) {
    if (limits.pixelsPerMetre <= 0) return item.mesh;
    if (item.tile) return item.tile->levels[PickLevel(*item.tile, distance, limits.pixelsPerMetre)].mesh;
    float roundPixels = distance > 0 ? roundWidth(item.model) * limits.pixelsPerMetre / distance : 1e30f;
    return coarserVersion(item.mesh, roundPixels);
}
}  // namespace

void buildQueue(const SceneView& view, const Frustum& frustum, Vector3 eye, CameraQueue& out, const CullLimits& limits) {
    out.opaque.clear();
    out.opaqueBatches.clear();
    out.transparent.clear();
    out.culled = 0;
    struct Entry {
        const DrawItem* item;
        const Mesh* mesh;  // what it is drawn with
        const std::shared_ptr<Mesh>* shared;
        float distance2;
    };
    std::vector<Entry> opaque;
    for (const DrawItem& item : view.items) {
        if (item.tile && !drawnOnItsOwn(*item.tile, item.model, eye, limits.pixelsPerMetre)) continue;
        float distance = distanceToBox(item.bounds, eye);
        // A pebble a pixel wide costs its whole mesh and only shimmers.
        float pixels = distance > 0 ? item.bounds.extents.magnitude() * 2 * limits.pixelsPerMetre / distance : 1e30f;
        if (!frustum.intersects(item.bounds) || distance > limits.drawDistance || pixels < limits.smallestPixels) {
            ++out.culled;
            continue;
        }
        float d2 = (item.bounds.center - eye).sqrMagnitude();
        if (item.transparent()) {
            out.transparent.push_back(&item);
            continue;
        }
        const std::shared_ptr<Mesh>& mesh = meshToDraw(item, distance, limits);
        opaque.push_back({&item, mesh.get(), &mesh, d2});
    }
    // Batches first, then the batches front to back by their nearest member, so the depth test
    // still rejects most hidden pixels.
    std::sort(opaque.begin(), opaque.end(), [](const Entry& a, const Entry& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (!sameMaterial(*a.item, *b.item)) return materialLess(*a.item, *b.item);
        return a.distance2 < b.distance2;
    });
    std::vector<Batch> runs;
    for (size_t i = 0; i < opaque.size(); ++i) {
        const Entry& e = opaque[i];
        if (runs.empty() || opaque[runs.back().first].mesh != e.mesh || !sameMaterial(*opaque[runs.back().first].item, *e.item))
            runs.push_back({i, 0, *e.shared});
        ++runs.back().count;
    }
    std::sort(runs.begin(), runs.end(), [&](const Batch& a, const Batch& b) {
        return opaque[a.first].distance2 < opaque[b.first].distance2;
    });
    out.opaque.reserve(opaque.size());
    for (Batch& r : runs) {
        size_t first = out.opaque.size();
        for (size_t i = r.first; i < r.first + r.count; ++i) out.opaque.push_back(opaque[i].item);
        out.opaqueBatches.push_back({first, r.count, std::move(r.mesh)});
    }
    auto dist = [&](const DrawItem* i) { return (i->bounds.center - eye).sqrMagnitude(); };
    std::sort(out.transparent.begin(), out.transparent.end(), [&](auto* a, auto* b) {
        if (a->decal != b->decal) return a->decal;
        return dist(a) > dist(b);
    });
}

void buildCasterQueue(const SceneView& view, const Frustum& lightFrustum, CasterQueue& out,
                      const std::function<bool(const DrawItem&)>& take, float metresPerTexel) {
    struct Caster {
        const DrawItem* item;
        const std::shared_ptr<Mesh>* mesh;  // what it is drawn with
    };
    std::vector<Caster> casters;
    for (const DrawItem& item : view.items) {
        if (!item.castShadows || item.transparent() || !lightFrustum.intersects(item.bounds) || (take && !take(item)))
            continue;
        // Ground drawn coarser than the camera draws it would shadow itself where it bulges.
        const std::shared_ptr<Mesh>& mesh =
            item.tile               ? item.tile->levels[ExactLevel(*item.tile)].mesh
            : metresPerTexel > 0 ? coarserVersion(item.mesh, roundWidth(item.model) / metresPerTexel)
                                 : item.mesh;
        casters.push_back({&item, &mesh});
    }
    std::stable_sort(casters.begin(), casters.end(),
                     [](const Caster& a, const Caster& b) { return a.mesh->get() < b.mesh->get(); });
    out.items.clear();
    out.batches.clear();
    for (const Caster& c : casters) {
        if (out.batches.empty() || out.batches.back().mesh != *c.mesh) out.batches.push_back({out.items.size(), 0, *c.mesh});
        ++out.batches.back().count;
        out.items.push_back(c.item);
    }
}

}  // namespace gorge::render
