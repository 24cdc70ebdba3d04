// What a camera leaves out or draws coarser by how big a mesh shows on screen.
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"
#include "platform/engine.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

struct DetailCase {
    const char* name;
    const char* primitive;
    Vector3 scale;
    float distance;   // metres ahead of the camera
    bool drawn;
    bool fullMesh;    // drawn with the primitive itself, not a coarser copy
};

class DetailCulling : public test::HeadlessWorld, public ::testing::WithParamInterface<DetailCase> {};

// At 720 pixels high and 60 degrees, a metre at distance d shows about 624 / d pixels.
TEST_P(DetailCulling, SmallOnScreenIsCoarserAndTinyIsLeftOut) {
    const DetailCase& c = GetParam();
    GameObject& go = GameObject::Create("thing");
    go.transform().setPosition({0, 0, c.distance});
    go.transform().setLocalScale(c.scale);
    go.AddComponent<MeshFilter>().primitive = c.primitive;
    go.AddComponent<MeshRenderer>();
    render::SceneView view;
    render::collectScene(view);
    auto frustum = render::Frustum::fromViewProjection(
        render::viewProjection({0, 0, 0}, Quaternion::identity(), Matrix4x4::Perspective(60, 1.6f, 0.3f, 5000)));
    render::CullLimits limits;
    limits.pixelsPerMetre = 624;
    limits.smallestPixels = 3;
    render::CameraQueue q;
    render::buildQueue(view, frustum, {0, 0, 0}, q, limits);
    ASSERT_EQ(q.opaqueBatches.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) return;
    const auto& full = Mesh::Primitive(c.primitive);
    EXPECT_EQ(q.opaqueBatches[0].mesh == full, c.fullMesh);
    EXPECT_GT(q.opaqueBatches[0].mesh->triangles.size(), 0u);
    EXPECT_LE(q.opaqueBatches[0].mesh->triangles.size(), full->triangles.size());
}

// Facets show across the round part: a tall thin post is as coarse as its width, not its height.
INSTANTIATE_TEST_SUITE_P(Distances, DetailCulling,
                         ::testing::Values(DetailCase{"near", "Sphere", {1, 1, 1}, 5, true, true},
                                           DetailCase{"middle", "Sphere", {1, 1, 1}, 60, true, false},
                                           DetailCase{"far", "Sphere", {1, 1, 1}, 200, true, false},
                                           DetailCase{"tinyOnScreen", "Sphere", {1, 1, 1}, 500, false, false},
                                           DetailCase{"thinPostNear", "Cylinder", {0.22f, 2, 0.22f}, 10, true, false},
                                           DetailCase{"thickTrunkNear", "Cylinder", {1, 2, 1}, 5, true, true},
                                           DetailCase{"reedHead", "Capsule", {0.1f, 0.2f, 0.1f}, 8, true, false},
                                           DetailCase{"box", "Box", {0.1f, 0.1f, 0.1f}, 30, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using CasterDetail = test::HeadlessWorld;

// In a shadow layer a texel plays the part of a pixel: thin posts cast the same shadow with few
// sides, while the queue keeps every caster and draws copies that share a mesh together.
TEST_F(CasterDetail, ThinCastersAreDrawnCoarserIntoTheShadowMap) {
    for (int i = 0; i < 3; ++i) {
        GameObject& post = GameObject::Create("post");
        post.transform().setPosition({static_cast<float>(i), 0, 5});
        post.transform().setLocalScale({0.22f, 2, 0.22f});
        post.AddComponent<MeshFilter>().primitive = "Cylinder";
        post.AddComponent<MeshRenderer>();
    }
    GameObject& trunk = GameObject::Create("trunk");
    trunk.transform().setPosition({-3, 0, 5});
    trunk.transform().setLocalScale({8, 2, 8});
    trunk.AddComponent<MeshFilter>().primitive = "Cylinder";
    trunk.AddComponent<MeshRenderer>();
    render::SceneView view;
    render::collectScene(view);
    auto box = render::Frustum::fromViewProjection(
        render::viewProjection({0, 0, 0}, Quaternion::identity(), Matrix4x4::Perspective(90, 1, 0.3f, 100)));
    const auto& cylinder = Mesh::Primitive("Cylinder");

    render::CasterQueue full;
    render::buildCasterQueue(view, box, full);
    ASSERT_EQ(full.batches.size(), 1u);
    EXPECT_EQ(full.batches[0].count, 4u);
    EXPECT_TRUE(full.batches[0].mesh == cylinder);

    render::CasterQueue coarse;
    render::buildCasterQueue(view, box, coarse, {}, 0.06f);  // a 1024 layer over 60 m
    ASSERT_EQ(coarse.items.size(), 4u);
    ASSERT_EQ(coarse.batches.size(), 2u) << "the posts together, the trunk apart";
    for (const render::Batch& b : coarse.batches) {
        bool trunkBatch = coarse.items[b.first]->source == trunk.GetComponent<MeshRenderer>().get();
        EXPECT_EQ(b.count, trunkBatch ? 1u : 3u);
        EXPECT_EQ(b.mesh == cylinder, trunkBatch) << "133 texels wide keeps every side; 4 do not need them";
        for (size_t i = b.first; i < b.first + b.count; ++i) EXPECT_TRUE(coarse.items[i]->mesh == cylinder);
    }
}

}  // namespace
}  // namespace gorge
