#pragma once
// Casting a ray through the Bullet world, like btCollisionWorld::rayTest but with boxes hit exactly.
// Bullet finds the hit on a convex shape with an iterative GJK cast in single precision, which on a
// big box (a level's floor) lands centimetres off the face, differently at every point; a wheel
// reads each such error as a bump. Other shapes keep Bullet's own tests.

#include <btBulletCollisionCommon.h>

namespace gorge {

class RayRegions;

// Reports hits to `result` as btCollisionWorld::rayTest does. A compound's children are reported
// with LocalShapeInfo{m_shapePart = -1, m_triangleIndex = child index}.
void walkRay(RayRegions& regions, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

// Where a segment enters an oriented box from outside: the fraction along from..to and the world
// normal of the face. False when it misses, or starts inside or on the box.
bool rayEntersBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& halfExtents,
                  btScalar& fraction, btVector3& normal);

}  // namespace gorge
