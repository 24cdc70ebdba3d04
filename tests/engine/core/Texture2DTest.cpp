/*
 * Checks textures whose pixels come from a painter function: when it is called, what happens if it
 * returns the wrong amount of data, and which sizes are refused.
 */
#include <gtest/gtest.h>

#include "platform/texture.h"

using namespace gorge;

namespace {

TEST(Texture2D, APaintedPictureIsPaintedOnceWhenItsPixelsAreFirstRead) {
    int paints = 0;
    auto tex = Texture2D::CreatePainted(2, 1, [&] {
        ++paints;
        return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    // The texture can be found by name before its pixels exist.
    EXPECT_EQ(Texture2D::Find(tex->name()), tex);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(paints, 0);  // nobody has looked yet
    EXPECT_EQ(tex->rgba(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(tex->rgba().size(), 8u);
    // Still one after two reads, so the painted pixels are kept.
    EXPECT_EQ(paints, 1);
}

TEST(Texture2D, APainterThatGetsTheSizeWrongGivesATransparentPicture) {
    auto tex = Texture2D::CreatePainted(2, 2, [] { return std::vector<std::uint8_t>{255, 255}; });
    // 2 x 2 pixels of 4 bytes need 16; the painter's 2 bytes are dropped, not padded.
    EXPECT_EQ(tex->rgba(), std::vector<std::uint8_t>(16, 0));
}

TEST(Texture2D, SizesWithoutPixelsOrPainterAreRefused) {
    // Four bytes are one pixel, too few for 2 x 2.
    EXPECT_THROW(Texture2D::Create(2, 2, {0, 0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(Texture2D::CreatePainted(0, 4, [] { return std::vector<std::uint8_t>{}; }), std::invalid_argument);
    EXPECT_THROW(Texture2D::CreatePainted(4, 4, nullptr), std::invalid_argument);
}

}  // namespace
