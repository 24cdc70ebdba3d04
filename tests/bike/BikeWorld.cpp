/*
 * Loads a scene with one bike before each test and offers two ways to force its motion. SetUp
 * finds the controller first, since body(), front() and rear() reach through it. setSpeed and
 * liftIntoAir then write straight to the rigid body.
 */
#include "bike/BikeWorld.h"

namespace gorge::test {

// The ground box is 1 thick and centred at -0.5, so its top lies at y = 0.
const char* const kBikeOnFlatGround = R"({
  "objects": [
    {"name": "gameScenario", "components": [{"type": "controlHub"}]},
    {"name": "ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"prefab": "bike", "name": "rigid_bike", "position": [0, 0.34, 0]}
  ]
})";

void BikeWorld::SetUp() {
    loadSceneText(kBikeOnFlatGround, "bike_rules");
    bike_ = GameObject::Find("rigid_bike")->GetComponent<BikeController>();
    hub_ = GameObject::Find("gameScenario")->GetComponent<controlHub>();
    ASSERT_TRUE(bike_.valid() && hub_.valid());
    // Long enough for the soft first step of the fork to have stiffened back.
    runSeconds(1.0f, kStep);
    ASSERT_TRUE(errors().empty()) << errors().front();
}

void BikeWorld::setSpeed(float kmh) {
    body().setVelocity(bikeTransform().forward() * (kmh / 3.6f));
    body().setAngularVelocity(Vector3::zero());
}

void BikeWorld::liftIntoAir() {
    body().setPosition(bikeTransform().position() + Vector3{0, 50, 0});
    body().setVelocity(Vector3::zero());
    body().setAngularVelocity(Vector3::zero());
}

}  // namespace gorge::test
