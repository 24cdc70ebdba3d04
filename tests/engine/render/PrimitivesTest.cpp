// Procedural primitives and the terrain hook: sizes as documented, and triangles that face out
// (the renderer culls back faces, so an inside-out triangle is a hole on screen).
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"
#include "platform/render.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

struct PrimitiveCase {
    const char* name;
    Vector3 size;  // bounds, full extent
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

// Every face winds the way its vertex normals point, and (for convex meshes) they point away from
// the centre; no face has zero area (it would show nothing and still cost the rasteriser).
void expectClosedOutwardFaces(const Mesh& mesh, bool convex, const std::string& what) {
    ASSERT_EQ(mesh.triangles.size() % 3, 0u) << what;
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size()) << what;
    Vector3 centre = mesh.bounds().center;
    int againstNormals = 0, inward = 0, collapsed = 0;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const int* t = &mesh.triangles[i];
        Vector3 a = mesh.vertices[t[0]], p = mesh.vertices[t[1]], q = mesh.vertices[t[2]];
        Vector3 n = Vector3::Cross(p - a, q - a);
        if (n.sqrMagnitude() < 1e-12f) {
            ++collapsed;
            continue;
        }
        Vector3 vn = mesh.normals[t[0]] + mesh.normals[t[1]] + mesh.normals[t[2]];
        if (Vector3::Dot(n, vn) <= 0) ++againstNormals;
        if (convex && Vector3::Dot(vn, (a + p + q) / 3 - centre) <= 0) ++inward;
    }
    EXPECT_GT(mesh.triangles.size(), 0u) << what;
    EXPECT_EQ(againstNormals, 0) << what;
    EXPECT_EQ(inward, 0) << what;
    EXPECT_EQ(collapsed, 0) << what;
}

TEST_P(Primitive, HasItsDocumentedSizeAndFacesOutwards) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.name);
    Bounds b = mesh->bounds();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.extents[i] * 2, c.size[i], 1e-3f) << c.name << " axis " << i;
    bool convex = std::string(c.name) != "Wheel" && std::string(c.name) != "Plane";
    expectClosedOutwardFaces(*mesh, convex, c.name);
}

// What a camera draws for a round primitive small on screen is the same shape with fewer sides.
TEST_P(Primitive, CoarserCopiesKeepTheShapeWithFewerTriangles) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.name);
    size_t last = mesh->triangles.size();
    for (float pixels : {60.0f, 30.0f, 20.0f, 10.0f, 1.0f}) {
        const auto& copy = render::coarserVersion(mesh, pixels);
        if (copy == mesh) continue;
        std::string what = std::string(c.name) + " at " + std::to_string(pixels) + " pixels";
        // Six sides across a circle leave it 0.87 as wide one way.
        Bounds b = copy->bounds();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.extents[i] * 2, c.size[i], 0.14f) << what << " axis " << i;
        expectClosedOutwardFaces(*copy, true, what);
        EXPECT_LE(copy->triangles.size(), last) << what;
        last = copy->triangles.size();
    }
    std::string name = c.name;
    bool round = name == "Sphere" || name == "Cylinder" || name == "Capsule";
    EXPECT_EQ(last < mesh->triangles.size(), round) << "only round primitives have coarser copies";
    EXPECT_TRUE(render::coarserVersion(mesh, 1000) == mesh) << "large on screen: the mesh itself";
}

INSTANTIATE_TEST_SUITE_P(All, Primitive,
                         ::testing::Values(PrimitiveCase{"Box", {1, 1, 1}}, PrimitiveCase{"Sphere", {1, 1, 1}},
                                           PrimitiveCase{"Cylinder", {1, 2, 1}}, PrimitiveCase{"Capsule", {1, 2, 1}},
                                           PrimitiveCase{"Plane", {10, 0, 10}}, PrimitiveCase{"Wheel", {0.3f, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

using Terrain = test::HeadlessWorld;

TEST_F(Terrain, BuildsAGridFromHeightsAndRejectsABadOne) {
    auto& t = GameObject::Create("terrain").AddComponent<TerrainMesh>();
    std::vector<float> h = {0, 1, 0, 2, 3, 2};  // 3 wide, 2 long
    t.SetHeights(3, 2, h, {2, 5});
    ASSERT_TRUE(t.mesh());
    EXPECT_EQ(t.mesh()->vertices.size(), 6u);
    EXPECT_EQ(t.mesh()->triangles.size(), 2u * 2 * 3);
    EXPECT_EQ(t.mesh()->bounds().max(), (Vector3{4, 3, 5}));
    EXPECT_GT(t.mesh()->normals[0].y, 0);  // normals point up out of the ground

    auto before = t.mesh();
    t.SetHeights(3, 3, h, {1, 1});  // needs nine heights
    EXPECT_EQ(t.mesh(), before);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("terrain"), std::string::npos);
}

}  // namespace
}  // namespace gorge
