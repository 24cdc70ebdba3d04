#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderMath.h"
#include "platform/gui.h"
#include "platform/reflect.h"

namespace gorge {

namespace {

// Every camera that exists, with the engine it was made in. Audio and the renderer ask for the
// main camera each frame; scanning every object's components for it cost more than the rest of
// a headless frame.
struct LiveCamera {
    Camera* camera;
    const Engine* engine;
};

std::vector<LiveCamera>& liveCameras() {
    static std::vector<LiveCamera> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { liveCameras().push_back({this, Engine::currentOrNull()}); }

Camera::~Camera() {
    std::erase_if(liveCameras(), [this](const LiveCamera& c) { return c.camera == this; });
}

std::vector<Ref<Camera>> Camera::allCameras() {
    const Engine* engine = Engine::currentOrNull();
    if (!engine) return {};
    std::vector<Camera*> found;
    for (const LiveCamera& c : liveCameras()) {
        Camera& cam = *c.camera;
        if (c.engine != engine || !cam.alive() || !cam.enabled()) continue;
        const GameObject& go = cam.gameObject();
        if (go.alive() && go.activeInHierarchy()) found.push_back(&cam);
    }
    // Same order as a scan of the scene: by depth, ties in the order objects and components were made.
    std::sort(found.begin(), found.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        uint64_t ga = a->gameObject().instanceId(), gb = b->gameObject().instanceId();
        return ga != gb ? ga < gb : a->instanceId() < b->instanceId();
    });
    return {found.begin(), found.end()};
}

Ref<Camera> Camera::main() {
    auto all = allCameras();
    for (auto& c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? Ref<Camera>() : all.front();
}

float Camera::aspect() const {
    float w = rect.z * static_cast<float>(Screen::width()), h = rect.w * static_cast<float>(Screen::height());
    return h > 0 ? w / h : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect(), std::max(0.001f, nearClipPlane),
                                  std::max(nearClipPlane + 0.01f, farClipPlane));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Matrix4x4 vp = render::viewProjection(transform().position(), transform().rotation(), projectionMatrix());
    Vector4 clip = vp * Vector4{world.x, world.y, world.z, 1};
    float depth = Vector3::Dot(world - transform().position(), transform().forward());
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    return {(rect.x + (nx * 0.5f + 0.5f) * rect.z) * W, H - (rect.y + (ny * 0.5f + 0.5f) * rect.w) * H, depth};
}

GORGE_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("rect", &Camera::rect);
    t.Field("clearSky", &Camera::clearSky);
}

}  // namespace gorge
