#pragma once
// Mipmap levels made on the CPU. llvmpipe makes each level of glGenerateMipmap with a draw whose
// shader it compiles on the spot, which cost the menu a quarter of a second for its pictures;
// halving a picture here costs well under a millisecond.

#include <vector>

namespace gorge::render {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// The next level of an RGBA8 picture, GL's size (half, rounded down, at least 1): each texel is
// the mean of the 2x2 it covers; an odd size's last row or column is left out, a size of 1 kept.
MipLevel HalveRgba(int width, int height, const unsigned char* rgba);

// How often a width x height picture can be halved (as above) and keep at least as many texels
// across and down as the pixels it is shown on: 0 for one shown at its size or larger.
int HalvingsToShow(int width, int height, float shownWidth, float shownHeight);

}  // namespace gorge::render
