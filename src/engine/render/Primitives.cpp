#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gorge::render {

// Zero-area triangles (a lathe's poles, the seam between a cap and the side) show nothing but
// still cost the rasteriser their setup, so they are left out.
void AddTriangleFacing(Mesh& m, int a, int b, int c, Vector3 hint) {
    Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (n.sqrMagnitude() < 1e-12f) return;
    if (Vector3::Dot(n, hint) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

void AddQuadFacing(Mesh& m, int a, int b, int c, int d, Vector3 hint) {
    AddTriangleFacing(m, a, b, c, hint);
    AddTriangleFacing(m, a, c, d, hint);
}

namespace {

int addVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv, Color c = Color::white()) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    m.colors.push_back(c);
    return static_cast<int>(m.vertices.size()) - 1;
}

std::shared_ptr<Mesh> box() {
    auto m = std::make_shared<Mesh>();
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n = axes[a] * sign, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            int base = static_cast<int>(m->vertices.size());
            for (int k = 0; k < 4; ++k) {
                float su = (k == 1 || k == 2) ? 0.5f : -0.5f, sv = k >= 2 ? 0.5f : -0.5f;
                addVertex(*m, n * 0.5f + u * su + v * sv, n, {su + 0.5f, sv + 0.5f});
            }
            AddQuadFacing(*m, base, base + 1, base + 2, base + 3, n);
        }
    return m;
}

// A point of a profile turned about an axis: radius from the axis, height along it, the profile
// normal (radial, axial) and a colour.
struct ProfilePoint {
    float r, h, nr, nh;
    Color color = Color::white();
};

// Revolves the profile about y (or x, for wheels); consecutive points make one band each.
std::shared_ptr<Mesh> lathe(const std::vector<ProfilePoint>& profile, int segments, bool aboutX) {
    auto m = std::make_shared<Mesh>();
    auto place = [&](float r, float h, float ang) {
        float c = std::cos(ang), s = std::sin(ang);
        return aboutX ? Vector3{h, r * c, r * s} : Vector3{r * c, h, r * s};
    };
    std::vector<int> rows;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        rows.push_back(static_cast<int>(m->vertices.size()));
        Vector2 nn = Vector2{p.nr, p.nh} / std::max(1e-6f, Vector2{p.nr, p.nh}.magnitude());
        for (int s = 0; s <= segments; ++s) {
            float ang = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n = place(nn.x, nn.y, ang) - place(0, 0, ang);
            addVertex(*m, place(p.r, p.h, ang), n,
                      {static_cast<float>(s) / segments, static_cast<float>(i) / (profile.size() - 1)}, p.color);
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            int a = rows[i] + s, b = rows[i] + s + 1, c = rows[i + 1] + s + 1, d = rows[i + 1] + s;
            Vector3 hint = m->normals[a] + m->normals[b] + m->normals[c] + m->normals[d];
            AddQuadFacing(*m, a, b, c, d, hint);
        }
    return m;
}

std::vector<ProfilePoint> arc(float centreH, float radius, float fromDeg, float toDeg, int steps) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * kDeg2Rad;
        out.push_back({radius * std::cos(a), centreH + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    return out;
}

// The round primitives, with `segments` around (32 for the shared mesh).
std::shared_ptr<Mesh> sphere(int segments = 32) {
    // An even number of rings, so that there is an equator and the sphere keeps its width.
    int rings = (segments / 2 + 1) / 2 * 2;
    return lathe(arc(0, 0.5f, -90, 90, rings), segments, false);
}

std::shared_ptr<Mesh> cylinder(int segments = 32) {
    return lathe({{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1}, {0, 1, 0, 1}},
                 segments, false);
}

std::shared_ptr<Mesh> capsule(int segments = 32) {
    auto profile = arc(-0.5f, 0.5f, -90, 0, segments / 4);
    auto top = arc(0.5f, 0.5f, 0, 90, segments / 4);
    profile.insert(profile.end(), top.begin(), top.end());
    return lathe(profile, segments, false);
}

// Coarser copies of a round primitive, finest first, each with the narrowest width on screen
// (pixels) it is drawn at; it serves up to where the next finer one starts. A polygon of n sides
// strays from its circle by r (1 - cos(pi / n)): about half a pixel at the top of each range.
struct Coarser {
    float fromPixels;
    std::shared_ptr<Mesh> mesh;
};
std::vector<Coarser> coarserCopies(std::shared_ptr<Mesh> (*build)(int)) {
    std::vector<Coarser> out = {{48, build(24)}, {24, build(16)}, {13, build(12)}, {8, build(8)}, {0, build(6)}};
    for (Coarser& c : out) c.mesh->MarkChanged();
    return out;
}

std::shared_ptr<Mesh> plane() {
    auto m = std::make_shared<Mesh>();
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            addVertex(*m, {-5.0f + x, 0, -5.0f + z}, Vector3::up(), {static_cast<float>(x) / n, static_cast<float>(z) / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            int a = z * (n + 1) + x;
            AddQuadFacing(*m, a, a + 1, a + n + 2, a + n + 1, Vector3::up());
        }
    return m;
}

std::shared_ptr<Mesh> wheel() {
    const Color tyre{0.1f, 0.1f, 0.11f, 1}, rim{0.78f, 0.79f, 0.82f, 1}, hub{0.35f, 0.36f, 0.4f, 1};
    std::vector<ProfilePoint> p = {
        {0, -0.12f, 0, -1, hub},      {0.09f, -0.12f, 0, -1, hub},   {0.09f, -0.12f, 0, -1, rim},
        {0.32f, -0.09f, 0, -1, rim},  {0.32f, -0.09f, -0.3f, -1, tyre}, {0.44f, -0.15f, 0.4f, -1, tyre},
        {0.49f, -0.13f, 1, -0.8f, tyre}, {0.5f, -0.08f, 1, 0, tyre},  {0.5f, 0.08f, 1, 0, tyre},
        {0.49f, 0.13f, 1, 0.8f, tyre}, {0.44f, 0.15f, 0.4f, 1, tyre}, {0.32f, 0.09f, -0.3f, 1, tyre},
        {0.32f, 0.09f, 0, 1, rim},    {0.09f, 0.12f, 0, 1, rim},     {0.09f, 0.12f, 0, 1, hub},
        {0, 0.12f, 0, 1, hub},
    };
    return lathe(p, 40, true);
}

}  // namespace

std::shared_ptr<Mesh> buildPrimitive(const std::string& name) {
    std::shared_ptr<Mesh> m;
    if (name == "Box" || name == "Cube") m = box();
    else if (name == "Sphere") m = sphere();
    else if (name == "Cylinder") m = cylinder();
    else if (name == "Capsule") m = capsule();
    else if (name == "Plane") m = plane();
    else if (name == "Wheel") m = wheel();
    if (m) m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> buildHeightGrid(int w, int l, const std::vector<float>& h, Vector2 cell) {
    auto m = std::make_shared<Mesh>();
    for (int z = 0; z < l; ++z)
        for (int x = 0; x < w; ++x)
            addVertex(*m, {x * cell.x, h[static_cast<size_t>(z) * w + x], z * cell.y}, Vector3::up(),
                      {static_cast<float>(x) / (w - 1), static_cast<float>(z) / (l - 1)});
    for (int z = 0; z + 1 < l; ++z)
        for (int x = 0; x + 1 < w; ++x) {
            int a = z * w + x;
            AddQuadFacing(*m, a, a + 1, a + w + 1, a + w, Vector3::up());
        }
    m->RecalculateNormals();
    m->MarkChanged();
    return m;
}

float roundWidth(const Matrix4x4& model) {
    float x = Vector3{model.at(0, 0), model.at(1, 0), model.at(2, 0)}.magnitude();
    float z = Vector3{model.at(0, 2), model.at(1, 2), model.at(2, 2)}.magnitude();
    return std::min(x, z);
}

const std::shared_ptr<Mesh>& coarserVersion(const std::shared_ptr<Mesh>& mesh, float roundPixels) {
    // Wider than this, 24 sides would show: the full 32 are drawn.
    constexpr float kFullDetailPixels = 116;
    struct Ladder {
        const Mesh* full;
        std::vector<Coarser> copies;
    };
    static const Ladder ladders[] = {{Mesh::Primitive("Sphere").get(), coarserCopies(sphere)},
                                     {Mesh::Primitive("Cylinder").get(), coarserCopies(cylinder)},
                                     {Mesh::Primitive("Capsule").get(), coarserCopies(capsule)}};
    if (roundPixels >= kFullDetailPixels) return mesh;
    for (const Ladder& l : ladders) {
        if (mesh.get() != l.full) continue;
        for (const Coarser& c : l.copies)
            if (roundPixels >= c.fromPixels) return c.mesh;
    }
    return mesh;
}

}  // namespace gorge::render
