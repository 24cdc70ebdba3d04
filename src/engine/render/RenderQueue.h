#pragma once
// What a frame draws, gathered from the scene without GL: mesh renderers, terrain and decals
// as draw items, the particle systems and the light; then culled and ordered per camera.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderMath.h"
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
    bool transparent() const { return decal || color.a < 0.999f; }
};

struct SceneView {
    std::vector<DrawItem> items;
    std::vector<ParticleSystem*> particles;
    Light* light = nullptr;     // the first enabled light
};

void collectScene(SceneView& out);

struct CameraQueue {
    std::vector<const DrawItem*> opaque;       // front to back
    std::vector<const DrawItem*> transparent;  // decals first, then back to front
    int culled = 0;
};
void buildQueue(const SceneView& view, const Frustum& frustum, Vector3 eye, CameraQueue& out);

}  // namespace gorge::render
