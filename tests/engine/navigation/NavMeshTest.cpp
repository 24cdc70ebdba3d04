// Baking a walkable mesh from static colliders, paths over it, and an agent walking it.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "platform/navigation.h"

namespace gorge::test {
namespace {

class NavMeshTest : public PhysicsWorldTest {
protected:
    // A 40 x 40 floor with a wall across the middle that leaves a gap at +x, and a separate
    // island far off.
    void SetUp() override {
        ground(20);
        // Spans x from -20 to 12, which leaves the gap from 12 to the floor's edge at 20.
        box("wall", {-4, 1, 0}, {32, 2, 1}, 0);
        box("island", {100, -0.5f, 0}, {10, 1, 10}, 0);
        box("crate", {0, 3, 10}, {1, 1, 1}, 5);  // a dynamic body is not ground
        surface_ = &GameObject::Create("navmesh").AddComponent<NavMeshSurface>();
        surface_->cellSize = 0.25f;
        // The frame comes after the colliders and the surface are made, so that the mesh exists
        // when a test starts to query it.
        runFrames(1);
    }
    NavMeshSurface* surface_ = nullptr;
};

TEST_F(NavMeshTest, PathsGoRoundTheWallThroughTheGap) {
    ASSERT_TRUE(NavMesh::isAvailable());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, -5}, {-10, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight path has two corners, so a third proves a bend.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -10, 0.3f);
    EXPECT_NEAR(path.corners.back().z, 5, 0.3f);
    bool throughGap = false;
    // The wall ends at x = 12; the bound of 11 leaves a margin for the coarseness of the mesh.
    for (Vector3 c : path.corners) throughGap |= c.x > 11;
    EXPECT_TRUE(throughGap);
    // The straight line would be 10 m, the way round the wall's end is about 45 m.
    EXPECT_GT(path.Length(), 40);
    EXPECT_TRUE(errors().empty());
}

TEST_F(NavMeshTest, UnreachableTargetsGiveAPartialPathOrNone) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, -5}, {100, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The partial path must end on the floor, which stops at x = 20; the island starts at 95.
    EXPECT_LT(path.corners.back().x, 20);
    // The path object still holds the partial result, so the failed call has to reset both its
    // status and its corners.
    EXPECT_FALSE(NavMesh::CalculatePath({-10, 0, -5}, {0, 50, 0}, path)) << "far above the mesh";
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, AnAgentWalksToItsDestinationAndStopsShortByItsStoppingDistance) {
    GameObject& walker = GameObject::Create("walker");
    walker.transform().setPosition({-10, 0.5f, -5});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    agent.speed = 6;
    agent.stoppingDistance = 1;
    runFrames(1);
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(walker.transform().position().y, 0, 0.3f) << "snapped onto the mesh";
    ASSERT_TRUE(agent.SetDestination({-10, 0, 5}));
    float fastest = 0;
    // At 6 m/s the detour of about 45 m takes some 7.5 s; the loop must outlast that for the agent
    // to be at rest afterwards.
    for (int i = 0; i < 1000; ++i) {
        runFrames(1);
        fastest = std::max(fastest, agent.velocity().magnitude());
    }
    Vector3 p = walker.transform().position();
    // Height is left out, so this is the distance along the floor, which should equal
    // stoppingDistance.
    EXPECT_NEAR(Vector3::Distance({p.x, 0, p.z}, {-10, 0, 5}), 1, 0.3f);
    EXPECT_LE(fastest, 6.01f);
    EXPECT_LT(agent.velocity().magnitude(), 0.05f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(NavMeshTest, AnAgentOffTheMeshSaysSoOnceAndStaysPut) {
    GameObject& walker = GameObject::Create("walker");
    walker.transform().setPosition({0, 40, 0});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    runFrames(1);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
    // The repeat is deliberate: two refused calls and ten more frames must still add up to a
    // single error.
    EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
    runFrames(10);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(walker.transform().position(), (Vector3{0, 40, 0}));
}

}  // namespace
}  // namespace gorge::test
