/*
 * Keeps a tree of poses in which the local position, rotation and scale are the source and the
 * world pose is a cache. A local change takes a new stamp and marks the cache of the whole subtree
 * invalid; the next world read goes through updateWorld, which brings the ancestors up to date
 * first. World setters convert into the parent's space and end in the local setters, so they too
 * pass through MarkChanged. Setters ignore values that are not finite.
 */
#include <algorithm>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "platform/object.h"

namespace gorge {

namespace {
// One counter for all transforms, so that stamps of a parent and a child can be compared: the
// larger one is the later change.
uint64_t lastStamp = 0;
}  // namespace

void Transform::MarkChanged() {
    localStamp_ = ++lastStamp;
    invalidateWorld();
}

// A valid world pose needs valid ones all the way up (updateWorld works from the root down), so a
// child that is already invalid has nothing valid below it: the walk stops there.
void Transform::invalidateWorld() {
    worldValid_ = false;
    for (Transform* c : children_)
        if (c->worldValid_) c->invalidateWorld();
}

// Lets a caller keep the number and compare it later: a change to this transform or to an ancestor
// raises it. The cache is refreshed first because the world stamp is part of it.
uint64_t Transform::changeStamp() const {
    updateWorld();
    return worldStamp_;
}

void Transform::updateWorld() const {
    if (worldValid_) return;
    if (parent_) {
        parent_->updateWorld();
        // With a local stamp of 5 under a parent stamped 9 the result is 9; moving this transform
        // next gives it a stamp above both.
        worldStamp_ = std::max(localStamp_, parent_->worldStamp_);
        // Normalized at each level so that rounding errors do not pile up down a deep tree.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        // Scales multiply axis by axis whatever the child's rotation, so a turned child under an
        // unevenly scaled parent is not sheared.
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        // The offset is scaled, then turned, then moved: local (1, 0, 0) under an unrotated parent
        // at (10, 0, 0) with scale 2 ends at (12, 0, 0).
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldStamp_ = localStamp_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldValid_ = true;
}

void Transform::setLocalPosition(Vector3 p) {
    if (!p.isFinite()) return;
    localPosition_ = p;
    MarkChanged();
}
void Transform::setLocalRotation(Quaternion q) {
    if (!q.isFinite()) return;
    localRotation_ = q.normalized();
    MarkChanged();
}
void Transform::setLocalScale(Vector3 s) {
    if (!s.isFinite()) return;
    localScale_ = s;
    MarkChanged();
}

Vector3 Transform::position() const { updateWorld(); return worldPosition_; }
Quaternion Transform::rotation() const { updateWorld(); return worldRotation_; }
Vector3 Transform::lossyScale() const { updateWorld(); return worldScale_; }

void Transform::setPosition(Vector3 p) {
    if (!p.isFinite()) return;
    // The local position is measured in the parent's scaled and turned space, so the world point
    // is taken back through the parent first.
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
    if (!q.isFinite()) return;
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A destroyed parent is freed at the end of the frame; a child left under it would dangle.
    if (newParent && !newParent->alive())
        throw NullReferenceError("cannot parent '" + gameObject().name() + "' under a destroyed object");
    // The walk starts at the new parent itself, so parenting a transform to itself is ignored too.
    // With a null parent it does nothing and the transform becomes a root.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked; afterwards it could not
    // be worked out.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Also read before the link changes, since propagateActive is given the state held under the
    // old parent.
    bool wasActive = gameObject().activeInHierarchy();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    GORGE_ASSERT(!parent_ || std::count(parent_->children_.begin(), parent_->children_.end(), this) == 1,
                 "a transform is listed once among its parent's children");
    if (worldPositionStays) {
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * wr).normalized() : wr;
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. An axis
            // where the parent's scale is 0 cannot be divided and takes the world value as it is.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
            localPosition_ = parent_->InverseTransformPoint(wp);
        } else {
            localScale_ = ws;
            localPosition_ = wp;
        }
    }
    // Needed even when the local values were left alone, because the world pose now depends on
    // another parent.
    MarkChanged();
    EngineAccess::refreshActive(gameObject());
    // Moving under an inactive parent (or out of one) switches the tree's callbacks.
    if (auto* engine = Engine::currentOrNull()) engine->propagateActive(gameObject(), wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size()))
        throw std::out_of_range("Transform child index " + std::to_string(index) + " out of range");
    return *children_[index];
}

// Follows names separated by slashes, one level of children for each part. Empty parts are
// skipped, so "/Arm//Hand/" equals "Arm/Hand" and an empty path gives this transform. The first
// living child with a matching name is taken without backtracking: of two children called "Arm",
// only the first is searched for "Hand".
Ref<Transform> Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : at->children_)
                if (c->alive() && c->gameObject().name() == part) { next = c; break; }
            if (!next) return {};
            at = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return Ref<Transform>(const_cast<Transform*>(at));
}

int Transform::siblingIndex() const {
    // A root has no list to be counted in and reports 0.
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// A transform counts as a child of itself, since the walk begins here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's. The world case goes through setRotation, which converts the result into the
    // parent's space.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    else setRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    // In Self space the delta is turned but not scaled, so a delta of length 1 moves one world
    // unit even at scale 3.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Below a distance of about 0.000001 there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

// Undoes TransformPoint in reverse order: move, turn, then scale. Under an unrotated transform at
// (10, 0, 0) with scale 2, world (12, 0, 0) gives (1, 0, 0). A zero scale has flattened its axis
// and cannot be undone, so that axis gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    updateWorld();
    Vector3 local = Quaternion::Inverse(worldRotation_) * (p - worldPosition_);
    auto inv = [](float s, float v) { return s != 0 ? v / s : 0.0f; };
    return {inv(worldScale_.x, local.x), inv(worldScale_.y, local.y), inv(worldScale_.z, local.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    updateWorld();
    return worldRotation_ * Vector3::Scale(worldScale_, v);
}

// Like InverseTransformPoint but without the position, as a vector has a direction and a length
// but no place.
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    updateWorld();
    Vector3 local = Quaternion::Inverse(worldRotation_) * v;
    auto inv = [](float s, float x) { return s != 0 ? x / s : 0.0f; };
    return {inv(worldScale_.x, local.x), inv(worldScale_.y, local.y), inv(worldScale_.z, local.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    updateWorld();
    return Matrix4x4::TRS(worldPosition_, worldRotation_, worldScale_);
}

}  // namespace gorge
