// Mipmap levels made on the CPU: GL's sizes down to 1x1 (or the texture is incomplete and samples
// black), each texel the rounded mean of the 2x2 above it, odd edges and 1-wide pictures kept in
// bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/MipChain.h"

namespace gorge::render {
namespace {

struct SizeCase {
    const char* name;
    int width, height;
    int levels;  // with the first: floor(log2(larger side)) + 1, as GL counts them
};

class MipSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MipSizes, HalveToOneByOneInGlsCount) {
    const SizeCase& c = GetParam();
    MipLevel level{c.width, c.height, std::vector<unsigned char>(static_cast<size_t>(c.width) * c.height * 4, 200)};
    int levels = 1;
    while (level.width > 1 || level.height > 1) {
        MipLevel next = HalveRgba(level.width, level.height, level.rgba.data());
        EXPECT_EQ(next.width, std::max(1, level.width / 2));
        EXPECT_EQ(next.height, std::max(1, level.height / 2));
        ASSERT_EQ(next.rgba.size(), static_cast<size_t>(next.width) * next.height * 4);
        for (unsigned char v : next.rgba) ASSERT_EQ(v, 200) << "a flat picture stays flat at level " << levels;
        level = std::move(next);
        ++levels;
    }
    EXPECT_EQ(levels, c.levels);
}

INSTANTIATE_TEST_SUITE_P(Pictures, MipSizes,
                         ::testing::Values(SizeCase{"TilePicture", 320, 240, 9}, SizeCase{"Backdrop", 1024, 576, 11},
                                           SizeCase{"OddSides", 5, 3, 3}, SizeCase{"OneWide", 1, 6, 3},
                                           SizeCase{"OneByOne", 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HalveRgba, AveragesEachTwoByTwoWithRounding) {
    // 4x2: a black/white checker on the left, two greys on the right, and a column of alpha.
    const std::vector<unsigned char> px = {
        0,   0,   0,   255, 255, 255, 255, 255, 10, 20, 30, 0,   11, 21, 31, 255,
        255, 255, 255, 255, 0,   0,   0,   255, 10, 20, 30, 0,   11, 21, 31, 255,
    };
    MipLevel half = HalveRgba(4, 2, px.data());
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(std::vector<unsigned char>(half.rgba.begin(), half.rgba.begin() + 4),
              (std::vector<unsigned char>{128, 128, 128, 255}));
    EXPECT_EQ(std::vector<unsigned char>(half.rgba.begin() + 4, half.rgba.end()),
              (std::vector<unsigned char>{11, 21, 31, 128}));
}

TEST(HalveRgba, AnOddSidesLastColumnIsLeftOut) {
    // 3x1: the third texel must neither be read past the row nor pull the mean.
    const std::vector<unsigned char> px = {100, 100, 100, 100, 50, 50, 50, 50, 255, 0, 0, 255};
    MipLevel half = HalveRgba(3, 1, px.data());
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.rgba, (std::vector<unsigned char>{75, 75, 75, 75}));
}

// A UI picture is kept halved while it still has a texel for every pixel it is shown on, across
// and down: never coarser than the screen, never finer than twice it.
struct ShownCase {
    const char* name;
    int width, height;
    float shownWidth, shownHeight;
    int halvings;
};

class PictureHalvings : public ::testing::TestWithParam<ShownCase> {};

TEST_P(PictureHalvings, KeepATexelForEveryPixelShown) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(HalvingsToShow(c.width, c.height, c.shownWidth, c.shownHeight), c.halvings);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureHalvings,
    ::testing::Values(ShownCase{"TileOnTheMenu", 320, 240, 150, 112, 1}, ShownCase{"ExactlyHalf", 320, 240, 160, 120, 1},
                      ShownCase{"OnePixelOverHalf", 320, 240, 161, 120, 0},
                      ShownCase{"BackdropStretchedToTheWindow", 1024, 576, 1280, 720, 0},
                      ShownCase{"AQuarterAcross", 1024, 576, 256, 144, 2},
                      ShownCase{"SquashedKeepsTheLargerSide", 320, 240, 40, 200, 0},
                      ShownCase{"OddSidesRoundDown", 5, 3, 2, 1, 1}, ShownCase{"OneByOneStays", 1, 1, 0, 0, 0},
                      ShownCase{"NothingShownGoesToOneTexel", 8, 4, 0, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge::render
