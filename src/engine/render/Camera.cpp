#include <algorithm>
#include <cmath>

#include "engine/render/RenderMath.h"
#include "platform/gui.h"
#include "platform/reflect.h"

namespace gorge {

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    for (auto& c : GameObject::FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
    return out;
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
