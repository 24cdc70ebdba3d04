#pragma once
// Where on screen the moving shadow layer can darken a receiver: the light's column through the
// layer's box, cut to the receiver's bounds, as the camera sees it. A receiver drawn outside that
// rectangle (most of the ground around a bike) skips the moving layer's lookup, which a software
// rasteriser pays for on every pixel whatever a branch says.

#include "platform/math.h"
#include "platform/render.h"

namespace gorge::render {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class ShadowReach {
public:
    // Within `viewport` (target pixels); empty when the column misses the receiver. The whole
    // viewport when the receiver's part in the column reaches behind the eye. The column is the
    // part `casters` (min x, min y, max x, max y of the moving casters, in the layer's clip space)
    // of the moving layer's box.
    static PixelRect Of(const Bounds& receiver, const Matrix4x4& movingViewProj, Vector4 casters,
                        const Matrix4x4& viewProj, const PixelRect& viewport);
    // Whether a receiver reached by the column is worth drawing in parts: one much larger than
    // the column (the ground, a long wall). A bike's parts are drawn whole with both lookups:
    // each part would cost four more draws for a few pixels.
    static bool WorthSplitting(const Bounds& receiver, const Matrix4x4& movingViewProj);
    // The smallest rectangle holding both (an empty one adds nothing).
    static PixelRect Union(const PixelRect& a, const PixelRect& b);
    // `viewport` less `inside` (a part of it) as up to four bands, none empty; returns how many.
    static int Outside(const PixelRect& viewport, const PixelRect& inside, PixelRect bands[4]);
};

}  // namespace gorge::render
