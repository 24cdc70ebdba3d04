// Debug lines for a renderer: collider wireframes by kind, and each wheel's ray and contact.

#include "engine/physics/PhysicsWorld.h"

namespace gorge {

namespace {

// Bullet breaks a shape's wireframe into drawLine calls, and this turns each into a DebugLine. The
// empty overrides are there because the base class declares them pure virtual. It holds a
// reference, so the vector must outlive it.
struct LineCollector : btIDebugDraw {
    std::vector<DebugLine>& out;
    explicit LineCollector(std::vector<DebugLine>& o) : out(o) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out.push_back(DebugLine{fromBt(from), fromBt(to), Color(float(color.x()), float(color.y()), float(color.z()))});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }
};

}  // namespace

// Rebuilds the list from nothing on each call: first the tagged collision objects, then the
// wheels.
void PhysicsWorld::collectDebugLines() {
    debugLines.clear();
    LineCollector collector(debugLines);
    btIDebugDraw* previous = world_->getDebugDrawer();
    // The collector lives on this stack frame, so the previous drawer has to be put back before
    // returning, or the world would keep a dangling pointer.
    world_->setDebugDrawer(&collector);
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* obj = objects[i];
        auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
        if (!tag) continue;
        // White stays for kinds that are neither static colliders (green) nor triggers (yellow).
        btVector3 color(1, 1, 1);
        if (tag->kind == ObjectTag::StaticCollider) color = btVector3(0, 1, 0);
        else if (tag->kind == ObjectTag::Trigger) color = btVector3(1, 1, 0);
        // Heightfields would flood the list with triangles; their box is enough to see them.
        if (obj->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
            btVector3 lo, hi;
            obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
            collector.drawAabb(lo, hi, color);
            continue;
        }
        world_->debugDrawObject(obj->getWorldTransform(), obj->getCollisionShape(), color);
    }
    world_->setDebugDrawer(previous);
    // Wheels are reached through the bodies that list them, and their lines come from the stored
    // ray; nothing is cast here.
    for (Rigidbody* r : PhysicsRegistry::get().bodies) {
        for (WheelCollider* w : PhysicsAccess::state(*r).wheels) {
            auto& ws = PhysicsAccess::wheel(*w);
            debugLines.push_back(DebugLine{ws.rayFrom, ws.rayTo, Color::red()});
            // The hit is read only while the wheel is grounded. The blue line follows the contact
            // normal for half a unit.
            if (ws.grounded)
                debugLines.push_back(DebugLine{ws.hit.point, ws.hit.point + ws.hit.normal * 0.5f, Color::blue()});
        }
    }
}

}  // namespace gorge
