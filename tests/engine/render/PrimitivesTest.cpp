// Procedural primitives and the terrain hook: sizes as documented, and triangles that face out
// (the renderer culls back faces, so an inside-out triangle is a hole on screen).
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

struct PrimitiveCase {
    const char* name;
    Vector3 size;  // bounds, full extent
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, HasItsDocumentedSizeAndFacesOutwards) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.name);
    Bounds b = mesh->bounds();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.extents[i] * 2, c.size[i], 1e-3f) << c.name << " axis " << i;
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    // Every face winds the way its vertex normals point, and (for the convex ones) they point away
    // from the centre.
    bool convex = std::string(c.name) != "Wheel" && std::string(c.name) != "Plane";
    int againstNormals = 0, inward = 0, faces = 0;
    for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const int* t = &mesh->triangles[i];
        Vector3 a = mesh->vertices[t[0]], p = mesh->vertices[t[1]], q = mesh->vertices[t[2]];
        Vector3 n = Vector3::Cross(p - a, q - a);
        if (n.sqrMagnitude() < 1e-12f) continue;  // collapsed at a pole
        ++faces;
        Vector3 vn = mesh->normals[t[0]] + mesh->normals[t[1]] + mesh->normals[t[2]];
        if (Vector3::Dot(n, vn) <= 0) ++againstNormals;
        if (convex && Vector3::Dot(vn, (a + p + q) / 3 - b.center) <= 0) ++inward;
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(againstNormals, 0) << c.name;
    EXPECT_EQ(inward, 0) << c.name;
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
