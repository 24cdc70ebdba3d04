/*
 * Turns a collider component into a Bullet shape held in its ColliderState, and tells whether that
 * shape still fits the settings. buildShape drops the old shape, checks the settings for the
 * collider's type, and returns the new shape's local offset; meshes and terrain have their own
 * builders, which keep the buffers Bullet points into in the same state. shapeKey and
 * shapeFieldsMatch both draw on shapeFields, so writing and comparing a key follow one order.
 * shapeVolume works from the finished shape alone.
 */
#include "engine/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gorge {

namespace {

// Sizes must stay positive under a mirroring scale. Offsets use the signed scale instead, so that
// the shape moves to the mirrored side.
Vector3 absScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float maxAxis(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

bool finiteAll(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// For n = 5, 4 & 3 is 0 and it passes; for n = 6, 5 & 4 is 4 and it fails. The smallest accepted
// value is 2.
bool isPowerOfTwoPlusOne(int n) { return n >= 2 && ((n - 1) & (n - 2)) == 0; }

bool buildHeightfield(TerrainCollider& t, Vector3 scale, physics_detail::ColliderState& st, Vector3& offset,
                      std::string& error) {
    int n = t.heightmapResolution;
    if (!isPowerOfTwoPlusOne(n)) {
        error = "heightmap resolution " + std::to_string(n) + " is not 2^n + 1";
        return false;
    }
    // Widening before the multiplication keeps a large resolution from overflowing int.
    if (t.heights.size() != size_t(n) * size_t(n)) {
        error = "heightmap holds " + std::to_string(t.heights.size()) + " samples, " + std::to_string(n) + "x" +
                std::to_string(n) + " needs " + std::to_string(size_t(n) * size_t(n));
        return false;
    }
    Vector3 size = Vector3::Scale(t.size, absScale(scale));
    // Written as a negated test so that NaN, for which each comparison is false, is rejected as
    // well. A height of 0 is allowed for flat ground.
    if (!(size.x > 0 && size.z > 0 && size.y >= 0) || !size.isFinite()) {
        error = "terrain size must be positive";
        return false;
    }
    // Bullet keeps a pointer to these samples and does not copy them, so the vector must not be
    // resized while the shape is in use.
    st.heightData.resize(t.heights.size());
    float lo = INFINITY, hi = -INFINITY;
    for (size_t i = 0; i < t.heights.size(); ++i) {
        float h = t.heights[i];
        if (!std::isfinite(h)) {
            error = "heightmap sample " + std::to_string(i) + " is not a number";
            return false;
        }
        // The height is scaled here, which is why the local scaling below leaves y at 1.
        st.heightData[i] = h * size.y;
        lo = std::min(lo, st.heightData[i]);
        hi = std::max(hi, st.heightData[i]);
    }
    if (hi - lo < 1e-4f) hi = lo + 1e-4f;  // Bullet needs a non-empty height range
    auto* shape = new btHeightfieldTerrainShape(n, n, st.heightData.data(), 1.0f, lo, hi, 1, PHY_FLOAT, false);
    // n samples span n - 1 cells: 100 m with 5 samples gives cells of 25 m.
    float sx = size.x / float(n - 1), sz = size.z / float(n - 1);
    shape->setLocalScaling(btVector3(sx, 1, sz));
    shape->setUseDiamondSubdivision(false);
    st.shape.reset(shape);
    // Bullet centres the field on its bounding box; our origin is the corner at height 0.
    offset = {size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f};
    return true;
}

bool buildMesh(MeshCollider& m, Vector3 scale, physics_detail::ColliderState& st, std::string& error) {
    if (m.vertices.empty()) {
        error = "the mesh has no vertices";
        return false;
    }
    for (const Vector3& v : m.vertices)
        if (!v.isFinite()) {
            error = "the mesh has a vertex that is not a number";
            return false;
        }
    if (m.convex) {
        auto* hull = new btConvexHullShape();
        // The signed scale is used, so a mirrored hull comes out mirrored. Passing false puts off
        // the bounds update, which recalcLocalAabb then does once instead of after every point.
        for (const Vector3& v : m.vertices) hull->addPoint(toBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        // A hull's margin lies outside its points, so this makes it about 1 cm larger all round.
        hull->setMargin(0.01f);
        st.shape.reset(hull);
        return true;
    }
    if (m.triangles.size() < 3 || m.triangles.size() % 3 != 0) {
        error = "a concave mesh needs three vertex indices per triangle";
        return false;
    }
    // Bullet reads vertices through these indices without checking them, so a bad one would read
    // outside the array.
    for (int i : m.triangles)
        if (i < 0 || size_t(i) >= m.vertices.size()) {
            error = "triangle index " + std::to_string(i) + " is outside the " + std::to_string(m.vertices.size()) +
                    " vertices";
            return false;
        }
    st.meshVertices.clear();
    for (const Vector3& v : m.vertices) {
        Vector3 s = Vector3::Scale(v, scale);
        st.meshVertices.insert(st.meshVertices.end(), {s.x, s.y, s.z});
    }
    st.meshIndices = m.triangles;
    // This holds bare pointers into meshIndices and meshVertices, so neither vector may change
    // while the shape lives. The strides match the tight packing of three ints per triangle and
    // three floats per vertex.
    st.meshData = std::make_unique<btTriangleIndexVertexArray>(
        int(st.meshIndices.size() / 3), st.meshIndices.data(), int(3 * sizeof(int)), int(m.vertices.size()),
        st.meshVertices.data(), int(3 * sizeof(float)));
    // The shape refers to meshData without owning it, so meshData must outlive it. The flag asks
    // for Bullet's compressed bounding tree.
    st.shape = std::make_unique<btBvhTriangleMeshShape>(st.meshData.get(), true);
    return true;
}

}  // namespace

namespace {

physics_detail::ShapeKind kindOf(const Collider& c) {
    using physics_detail::ShapeKind;
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    if (dynamic_cast<const MeshCollider*>(&c)) return ShapeKind::Mesh;
    if (dynamic_cast<const TerrainCollider*>(&c)) return ShapeKind::Terrain;
    return ShapeKind::Other;
}

// Hands the settings a shape is built from to `add`, a few numbers at a time, in key order.
template <class Add>
void shapeFields(const Collider& c, Add&& add) {
    using physics_detail::ShapeKind;
    auto& st = PhysicsAccess::state(c);
    // An object's class cannot change, so the chain of casts runs once and the answer is kept. The
    // static casts below rely on it.
    if (st.kind == ShapeKind::Unknown) st.kind = kindOf(c);
    switch (st.kind) {
        case ShapeKind::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            // The leading number marks the type, so that different colliders with equal numbers
            // get different keys. A box key holds 3 scale values, these 7 and the trigger flag, 11
            // in all.
            add({0, b.center.x, b.center.y, b.center.z, b.size.x, b.size.y, b.size.z});
            break;
        }
        case ShapeKind::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            add({1, s.center.x, s.center.y, s.center.z, s.radius});
            break;
        }
        case ShapeKind::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            add({2, k.center.x, k.center.y, k.center.z, k.radius, k.height, float(k.direction)});
            break;
        }
        case ShapeKind::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            // The vertices themselves are not in the key. Moving one without changing the counts
            // shows up only if meshVersion changes.
            add({3, float(m.convex), float(m.vertices.size()), float(m.triangles.size()), float(st.meshVersion)});
            break;
        }
        case ShapeKind::Terrain: {
            auto& t = static_cast<const TerrainCollider&>(c);
            add({4, float(t.heightmapResolution), t.size.x, t.size.y, t.size.z, float(t.heights.size()),
                 float(st.meshVersion)});
            break;
        }
        default: break;
    }
    add({c.isTrigger ? 1.0f : 0.0f});
}

}  // namespace

void shapeKey(const Collider& c, Vector3 scale, physics_detail::ShapeKey& key) {
    key.clear();
    key.append({scale.x, scale.y, scale.z});
    shapeFields(c, [&](std::initializer_list<float> values) { key.append(values); });
}

bool shapeFieldsMatch(const Collider& c, const physics_detail::ShapeKey& key) {
    size_t at = 3;  // after the scale
    bool same = key.size >= at;
    shapeFields(c, [&](std::initializer_list<float> values) {
        // The length is tested first so that memcmp stays inside the key. Comparing bytes lets a
        // NaN setting match itself instead of looking changed on each call.
        same = same && at + values.size() <= key.size &&
               std::memcmp(values.begin(), &key.values[at], values.size() * sizeof(float)) == 0;
        at += values.size();
    });
    // The end must match too, or a longer key with the same beginning would pass. For a sphere, at
    // goes from 3 to 8 to 9.
    return same && at == key.size;
}

bool buildShape(Collider& c, Vector3 scale, physics_detail::ColliderState& st, Vector3& offset, std::string& error) {
    // The shape goes before the mesh data it points to. After a failed build it stays null.
    st.shape.reset();
    st.meshData.reset();
    offset = {};
    if (!scale.isFinite()) {
        error = "the transform's scale is not finite";
        return false;
    }
    Vector3 s = absScale(scale);
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        Vector3 half = Vector3::Scale(b->size, s) * 0.5f;
        if (!half.isFinite() || !b->center.isFinite() || half.x < 0 || half.y < 0 || half.z < 0) {
            error = "box size must be finite and not negative";
            return false;
        }
        // A flat box with a zero side is accepted and gets a half extent of 0.1 mm there.
        st.shape = std::make_unique<btBoxShape>(toBt(Vector3::Max(half, {1e-4f, 1e-4f, 1e-4f})));
        // Bullet pads boxes inside their extents; keep the pad small for thin boxes.
        st.shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f + 1e-4f));
        // With centre x = 1 and scale x = -2 the offset is -2, while the half extent used 2.
        offset = Vector3::Scale(b->center, scale);
        return true;
    }
    if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
        // becomes 1.5.
        float r = sp->radius * maxAxis(s);
        if (!finiteAll({r}) || !sp->center.isFinite() || r <= 0) {
            error = "sphere radius must be positive";
            return false;
        }
        st.shape = std::make_unique<btSphereShape>(r);
        offset = Vector3::Scale(sp->center, scale);
        return true;
    }
    if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) {
        int axis = std::clamp(k->direction, 0, 2);
        float along = s[axis];
        // The radius follows the larger of the two axes across the capsule; for direction 1 (y)
        // these are z and x.
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = k->radius * across;
        float h = k->height * along;
        if (!finiteAll({r, h}) || !k->center.isFinite() || r <= 0) {
            error = "capsule radius must be positive";
            return false;
        }
        // Bullet's height leaves out the round caps: height 2 with radius 0.5 gives a cylinder of
        // 1. A height below the diameter gives 0, which is a sphere.
        float cylinder = std::max(0.0f, h - 2 * r);
        if (axis == 0) st.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1) st.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else st.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        offset = Vector3::Scale(k->center, scale);
        return true;
    }
    // The offset stays zero for meshes, because their vertices are already in the collider's
    // frame.
    if (auto* m = dynamic_cast<MeshCollider*>(&c)) return buildMesh(*m, scale, st, error);
    if (auto* t = dynamic_cast<TerrainCollider*>(&c)) return buildHeightfield(*t, scale, st, offset, error);
    error = "this collider has no shape";
    return false;
}

float shapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet stores a box shrunk by its margin; this call adds the margin back, so the
            // volume is that of the full box.
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return float(8 * h.x() * h.y() * h.z());
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = float(static_cast<const btSphereShape&>(shape).getRadius());
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& k = static_cast<const btCapsuleShape&>(shape);
            // getHalfHeight covers the cylinder alone, and the two caps together make one sphere.
            // Radius 0.5 and cylinder 1 give about 0.785 + 0.524 = 1.309 m³.
            float r = float(k.getRadius()), h = float(2 * k.getHalfHeight());
            return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            btVector3 lo, hi;
            shape.getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 d = hi - lo;
            return float(d.x() * d.y() * d.z()) * 0.5f;  // a hull fills about half its box
        }
        default:
            return 0;
    }
}

}  // namespace gorge
