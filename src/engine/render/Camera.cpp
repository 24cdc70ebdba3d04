/*
 * Keeps the list of live cameras, picks the main one and maps world points to screen pixels.
 * Cameras join the list on construction and leave it on destruction; main() searches the
 * depth-sorted result of allCameras(). WorldToScreenPoint builds on projectionMatrix(), which in
 * turn uses aspect().
 */
#include <algorithm>
#include <cmath>

#include "engine/core/LiveComponents.h"
#include "engine/render/RenderMath.h"
#include "platform/gui.h"
#include "platform/reflect.h"

namespace gorge {

// Listed as they come and go: audio and the renderer ask for the main camera each frame.
Camera::Camera() { liveComponents<Camera>().Add(*this); }

// Without this the list would keep a dangling pointer.
Camera::~Camera() { liveComponents<Camera>().Remove(*this); }

std::vector<Ref<Camera>> Camera::allCameras() {
    // By depth, ties in the order of a scan of the scene.
    std::vector<Camera*> found = liveComponents<Camera>().Active();
    std::stable_sort(found.begin(), found.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return {found.begin(), found.end()};
}

Ref<Camera> Camera::main() {
    auto all = allCameras();
    // The list is sorted, so among several tagged cameras the lowest depth wins; with no tag, the
    // lowest depth overall.
    for (auto& c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? Ref<Camera>() : all.front();
}

float Camera::aspect() const {
    // rect.z and rect.w are fractions of the screen: half the width of 1920x1080 gives 960 / 1080,
    // about 0.89. A zero height yields 1.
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
    // Distance along the view direction, negative behind the camera.
    float depth = Vector3::Dot(world - transform().position(), transform().forward());
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // Screen y runs downwards, hence H minus the value: with a full rect, ny = 1 lands on y = 0.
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
