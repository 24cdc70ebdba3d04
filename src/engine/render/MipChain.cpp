/*
 * Halves RGBA pictures by averaging 2x2 blocks, and counts how many halvings a picture can take
 * before it has too few texels for its size on screen.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace gorge::render {

MipLevel HalveRgba(int width, int height, const unsigned char* rgba) {
    MipLevel next;
    next.width = std::max(1, width / 2);
    next.height = std::max(1, height / 2);
    next.rgba.resize(static_cast<size_t>(next.width) * next.height * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(rgba[(static_cast<size_t>(y) * width + x) * 4 + c]);
    };
    for (int y = 0; y < next.height; ++y) {
        // The clamp acts only when the height is 1; both samples then read the same row.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < next.width; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            unsigned char* out = &next.rgba[(static_cast<size_t>(y) * next.width + x) * 4];
            // Adding 2 rounds to nearest: 1, 1, 1, 0 gives 5 / 4 = 1, not 0.
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<unsigned char>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return next;
}

int HalvingsToShow(int width, int height, float shownWidth, float shownHeight) {
    int halvings = 0;
    // A 256 x 256 picture shown at 60 x 60 stops at 64, after 2 halvings. The first test ends the
    // loop at 1 x 1, even when shown smaller than a pixel.
    while ((width > 1 || height > 1) && std::max(1, width / 2) >= shownWidth && std::max(1, height / 2) >= shownHeight) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++halvings;
    }
    return halvings;
}

}  // namespace gorge::render
