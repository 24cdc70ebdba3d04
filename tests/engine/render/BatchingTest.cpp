// Which copies of one mesh share an instanced draw: the colour travels with each instance, every
// other difference of material keeps the copies apart.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderQueue.h"
#include "platform/engine.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

struct BatchCase {
    const char* name;
    // Runs after both boxes have been given the same colour, so an empty function is the baseline
    // of two equal copies.
    std::function<void(MeshRenderer&)> second;  // how the second box's renderer differs from the first's
    size_t batches;
};

class InstanceBatching : public test::HeadlessWorld, public ::testing::WithParamInterface<BatchCase> {
protected:
    // Ten metres along +z is straight ahead of the unrotated camera at the origin. The filter is
    // left as created, so both boxes hold the same mesh and only the renderer can split them.
    MeshRenderer& box(float x) {
        GameObject& go = GameObject::Create("box");
        go.transform().setPosition({x, 0, 10});
        go.AddComponent<MeshFilter>();
        return go.AddComponent<MeshRenderer>();
    }
};

TEST_P(InstanceBatching, OnlyTheColourMayDifferInsideOneDraw) {
    box(-1).color = Color(0.9f, 0.1f, 0.1f);
    MeshRenderer& second = box(1);
    second.color = Color(0.9f, 0.1f, 0.1f);
    // Has to come last: the colour case overwrites the matching colour set just above.
    GetParam().second(second);

    render::SceneView view;
    render::collectScene(view);
    auto f = render::Frustum::fromViewProjection(
        render::viewProjection({0, 0, 0}, Quaternion::identity(), Matrix4x4::Perspective(60, 1.6f, 0.3f, 500)));
    render::CameraQueue q;
    render::buildQueue(view, f, {0, 0, 0}, q);
    // Both boxes must have survived culling before the batches are counted, since a single visible
    // box would also make one batch and let the shared cases pass for the wrong reason.
    ASSERT_EQ(q.opaque.size(), 2u);
    EXPECT_EQ(q.opaqueBatches.size(), GetParam().batches);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, InstanceBatching,
    ::testing::Values(BatchCase{"same", [](MeshRenderer&) {}, 1},
                      BatchCase{"colour", [](MeshRenderer& r) { r.color = Color(0.1f, 0.1f, 0.9f); }, 1},
                      BatchCase{"smoothness", [](MeshRenderer& r) { r.smoothness = 0.8f; }, 2},
                      BatchCase{"unlit", [](MeshRenderer& r) { r.unlit = true; }, 2},
                      BatchCase{"noShadowsReceived", [](MeshRenderer& r) { r.receiveShadows = false; }, 2},
                      BatchCase{"tiling", [](MeshRenderer& r) { r.tiling = {2, 2}; }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge
