// UI pictures in DXT1: smooth opaque pictures are compressed and decode to nearly the same
// texels; a picture with transparency, or with more colours in a block than DXT1 can keep, is
// left as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Dxt1.h"

namespace gorge::render {
namespace {

// Four bytes a texel, row after row without padding, so texel (x, y) starts at (y * width + x) *
// 4.
struct Picture {
    int width, height;
    std::vector<unsigned char> rgba;
};

// Builds a picture by asking for each texel's four channels. Values must stay within 0 to 255, as
// the cast to a byte would wrap larger ones.
Picture paint(int w, int h, const std::function<std::array<int, 4>(int, int)>& texel) {
    Picture p{w, h, std::vector<unsigned char>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<int, 4> c = texel(x, y);
            for (int k = 0; k < 4; ++k) p.rgba[(static_cast<size_t>(y) * w + x) * 4 + k] = static_cast<unsigned char>(c[k]);
        }
    return p;
}

// The mean difference a channel between the picture and its blocks decoded.
double meanError(const Picture& p, const std::vector<unsigned char>& blocks) {
    // Rounded up, so a width of 6 takes two blocks a row.
    const int bw = (p.width + 3) / 4;
    double total = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // In the 6 by 5 picture, texel (5, 4) is in block 1 * 2 + 1 = 3, at byte 24, and is
            // texel 1 inside it. The loops stop at the real size, so padding never counts towards
            // the error.
            auto texels = DecodeDxt1Block(&blocks[(static_cast<size_t>(y / 4) * bw + x / 4) * 8]);
            for (int k = 0; k < 3; ++k)
                total += std::abs(texels[((y % 4) * 4 + x % 4) * 4 + k] - p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + k]);
        }
    return total / (static_cast<double>(p.width) * p.height * 3);
}

struct Case {
    const char* name;
    Picture picture;
    bool compressed;
};

class Dxt1Pictures : public ::testing::TestWithParam<Case> {};

TEST_P(Dxt1Pictures, CompressOnlyWhatStaysTheSame) {
    const Case& c = GetParam();
    auto blocks = CompressDxt1(c.picture.width, c.picture.height, c.picture.rgba.data(), 4.0);
    // An assert, so that a wrong refusal ends the test before the blocks are read.
    ASSERT_EQ(blocks.has_value(), c.compressed);
    if (!blocks) return;
    EXPECT_EQ(blocks->size(), static_cast<size_t>((c.picture.width + 3) / 4) * ((c.picture.height + 3) / 4) * 8)
        << "8 bytes a 4x4 block, edge blocks padded";
    // The same 4.0 that was handed to the compressor.
    EXPECT_LE(meanError(c.picture, *blocks), 4.0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Dxt1Pictures,
    ::testing::Values(
        Case{"SunsetGradient", paint(64, 48, [](int, int y) { return std::array<int, 4>{30 + 3 * y, 40 + 2 * y, 80, 255}; }),
             true},
        Case{"OddSizeFlatColour", paint(6, 5, [](int, int) { return std::array<int, 4>{200, 120, 40, 255}; }), true},
        Case{"FourColoursInABlock",
             paint(4, 4, [](int x, int y) {
                 const std::array<int, 4> c[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
                 // Gives each 2 by 2 quarter its own colour: (3, 1) picks index 1, green. A DXT1
                 // block mixes its colours from two endpoints, and these four do not lie on one
                 // line.
                 return c[(y / 2) * 2 + x / 2];
             }),
             false},
        Case{"OneTexelSeeThrough",
             paint(8, 8, [](int x, int y) { return std::array<int, 4>{90, 90, 90, x == 3 && y == 5 ? 254 : 255}; }), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge::render
