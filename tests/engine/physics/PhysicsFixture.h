#pragma once
// A headless world with helpers that build the small physics scenes the tests need.

#include "platform/physics.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {

class PhysicsWorldTest : public HeadlessWorld {
protected:
    // A box; mass 0 makes a static collider without a body.
    GameObject& box(const std::string& name, Vector3 position, Vector3 size, float mass, int layer = 0) {
        GameObject& go = GameObject::Create(name);
        go.setLayer(layer);
        go.transform().setPosition(position);
        go.AddComponent<BoxCollider>().size = size;
        if (mass > 0) go.AddComponent<Rigidbody>().mass = mass;
        return go;
    }
    // A static floor whose top face is at y = 0.
    GameObject& ground(float half = 50) { return box("ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half}, 0); }
    Rigidbody& body(GameObject& go) { return *go.GetComponent<Rigidbody>(); }
    void steps(int n) { runFrames(n, Time::fixedDeltaTime()); }
};

}  // namespace gorge::test
