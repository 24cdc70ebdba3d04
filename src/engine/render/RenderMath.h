#pragma once
// The one place where game coordinates (left-handed, z forward) meet GL's (right-handed, the
// camera looking down -z): p -> (x, y, -z). Everything else in the renderer works in game
// coordinates; shaders light in game world space and only the view-projection flips z.

#include "platform/math.h"
#include "platform/render.h"

namespace gorge::render {

// World (game coordinates) to GL clip space for an eye at `position` looking along rotation's forward.
Matrix4x4 viewProjection(Vector3 position, Quaternion rotation, const Matrix4x4& projection);

// Corner `i` (0 to 7) of a box: bits 0, 1 and 2 pick the high side in x, y and z.
Vector3 boxCorner(const Bounds& b, int i);

// The length of an orthographic view-projection's first row (x): 1 / half its box's width,
// however the box is turned.
float orthoScale(const Matrix4x4& vp);

// The six planes of a view-projection, pointing inwards.
struct Frustum {
    Vector4 planes[6];
    static Frustum fromViewProjection(const Matrix4x4& vp);
    bool intersects(const Bounds& b) const;
};

}  // namespace gorge::render
