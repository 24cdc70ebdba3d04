#pragma once
// What a frame draws, gathered from the scene without GL: mesh renderers, terrain tiles and
// decals as draw items, the particle systems and the light; then culled and ordered per camera, with
// items that share a mesh and a material (colours aside) gathered into batches drawn as one instanced call.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderMath.h"
#include "engine/render/TerrainTileCache.h"
#include "platform/particles.h"
#include "platform/render.h"

namespace gorge::render {

struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 model;
    Bounds bounds;              // world space
    Color color = Color::white();
    std::string texture;
    Vector2 tiling{1, 1};
    bool castShadows = true;
    bool receiveShadows = true;
    bool unlit = false;
    bool decal = false;         // drawn after opaque objects, pulled towards the camera
    float smoothness = 0.2f;
    const void* source = nullptr;  // the component (or terrain tile) it comes from, frame after frame
    const TerrainTile* tile = nullptr;  // a terrain tile: `mesh` is its finest level
    uint64_t poseKey = 0;       // the pose to a tenth of a millimetre, hashed: a moved item's changes
    // What `model`, `bounds` and `poseKey` were made from, so that the next frame can keep them.
    uint64_t sourceId = 0;      // the component's instance id: an address can be reused, an id not
    uint64_t poseStamp = 0;     // the transform's change stamp; 0: made anew every frame
    uint64_t meshVersion = 0;
    bool transparent() const { return decal || color.a < 0.999f; }
};

struct SceneView {
    std::vector<DrawItem> items;
    std::vector<ParticleSystem*> particles;
    Light* light = nullptr;     // the first enabled light
    TerrainTileCache terrainTiles;  // kept from frame to frame
    std::vector<DrawItem> previous;  // last frame's items while the next are gathered
};

void collectScene(SceneView& out);

// A run of queue entries that share a mesh (and, for cameras, a material). `mesh` is what the run
// draws: for a camera, possibly a coarser copy of the items' mesh.
struct Batch {
    size_t first = 0;
    size_t count = 0;
    std::shared_ptr<Mesh> mesh;
};

struct CameraQueue {
    std::vector<const DrawItem*> opaque;       // batch by batch, nearest batch first
    std::vector<Batch> opaqueBatches;
    std::vector<const DrawItem*> transparent;  // decals first, then back to front; one draw each
    int culled = 0;
};
// What else a camera leaves out besides what is outside its frustum.
struct CullLimits {
    float drawDistance = 1e30f;  // metres: items wholly beyond it
    float pixelsPerMetre = 0;    // at one metre from the eye (0: no size culling)
    float smallestPixels = 0;    // items that would be drawn smaller across than this
};
void buildQueue(const SceneView& view, const Frustum& frustum, Vector3 eye, CameraQueue& out,
                const CullLimits& limits = {});

// Shadow casters inside the light's frustum, batched by mesh alone (depth needs no material).
struct CasterQueue {
    std::vector<const DrawItem*> items;
    std::vector<Batch> batches;
};
// `take` picks which casters (by default all). With `metresPerTexel`, round primitives that are
// few texels across are drawn with coarser copies, as a camera does with few pixels.
void buildCasterQueue(const SceneView& view, const Frustum& lightFrustum, CasterQueue& out,
                      const std::function<bool(const DrawItem&)>& take = {}, float metresPerTexel = 0);

// Same material apart from the colour, which each instance carries: with the same mesh, the
// items can share one instanced draw.
bool sameMaterial(const DrawItem& a, const DrawItem& b);

// Whether any member of the batch has a point `fogStart` or more from `eye`: a batch wholly
// nearer is drawn by the variant without fog, whose pixels skip the distance and the blend.
bool BatchReachesFog(const std::vector<const DrawItem*>& items, const Batch& b, Vector3 eye, float fogStart);

}  // namespace gorge::render
