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
    float distance;   // metres ahead of the camera, for a 1 m sphere
    bool drawn;
    bool fullMesh;    // drawn with the sphere itself, not a coarser copy
};

class DetailCulling : public test::HeadlessWorld, public ::testing::WithParamInterface<DetailCase> {};

// At 720 pixels high and 60 degrees, a metre at distance d shows about 624 / d pixels.
TEST_P(DetailCulling, SmallOnScreenIsCoarserAndTinyIsLeftOut) {
    GameObject& go = GameObject::Create("ball");
    go.transform().setPosition({0, 0, GetParam().distance});
    go.AddComponent<MeshFilter>().primitive = "Sphere";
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
    ASSERT_EQ(q.opaqueBatches.size(), GetParam().drawn ? 1u : 0u);
    if (!GetParam().drawn) return;
    EXPECT_EQ(q.opaqueBatches[0].mesh == Mesh::Primitive("Sphere"), GetParam().fullMesh);
    EXPECT_GT(q.opaqueBatches[0].mesh->triangles.size(), 0u);
}

// The bounding box's diagonal (1.73 m) is what is measured.
INSTANTIATE_TEST_SUITE_P(Distances, DetailCulling,
                         ::testing::Values(DetailCase{"near", 5, true, true},
                                           DetailCase{"middle", 60, true, false},
                                           DetailCase{"far", 200, true, false},
                                           DetailCase{"tinyOnScreen", 500, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge
