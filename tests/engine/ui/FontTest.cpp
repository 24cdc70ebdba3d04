// The font: DejaVu Sans bakes Latin text, and a font file that is not there or not a font is one
// error with every glyph a box that still takes room.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Font.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

using FontFile = test::HeadlessWorld;

TEST_F(FontFile, DejaVuBakesLatinAndBoxesWhatItLacks) {
    ui::Font font(ui::Font::defaultPath());
    ASSERT_TRUE(font.loaded());
    EXPECT_FALSE(font.glyph('A').box);
    EXPECT_GT(font.glyph('A').advance, 0);
    EXPECT_FALSE(font.glyph(0xE9).box);    // é
    EXPECT_TRUE(font.glyph(0xD55C).box);   // 한
    EXPECT_TRUE(errors().empty());
}

TEST_F(FontFile, EveryRangeFitsTheAtlas) {
    ui::Font font(ui::Font::defaultPath());
    // A glyph that does not fit is left empty and shows as a box: one of each range the game writes.
    for (uint32_t cp : {uint32_t('~'), uint32_t(0xFF), uint32_t(0x2014), uint32_t(0x2192), uint32_t(0x25B2)})
        EXPECT_FALSE(font.glyph(cp).box) << "U+" << std::hex << cp;
    for (uint32_t cp : {uint32_t('g'), uint32_t(0x2192)}) {
        const ui::Glyph& g = font.glyph(cp);
        EXPECT_LE(g.v1, 1.0f);
        EXPECT_GT(g.v1, g.v0);
    }
}

TEST_F(FontFile, TheAtlasIsHandedOverOnceAndBakedAgainForALaterContext) {
    ui::Font font(ui::Font::defaultPath());
    const size_t size = static_cast<size_t>(font.atlasWidth()) * font.atlasHeight();
    std::vector<uint8_t> first = font.TakeAtlas();
    ASSERT_EQ(first.size(), size);
    EXPECT_NE(std::count(first.begin(), first.end(), 0), static_cast<long>(size)) << "the glyphs are drawn";
    const ui::Glyph before = font.glyph('A');
    std::vector<uint8_t> again = font.TakeAtlas();
    EXPECT_EQ(again, first) << "baked again, the same pixels";
    EXPECT_EQ(font.glyph('A').u0, before.u0);
    EXPECT_EQ(font.glyph('A').advance, before.advance);
}

TEST_F(FontFile, AFileThatIsNoFontIsOneErrorAndBoxes) {
    for (std::string path : {std::string("/no/such/font.ttf"), std::string(GORGELEAP_ASSET_DIR "/config/input.json")}) {
        size_t before = errors().size();
        ui::Font font(path);
        EXPECT_FALSE(font.loaded()) << path;
        ASSERT_EQ(errors().size(), before + 1) << path;
        EXPECT_NE(errors().back().find(path), std::string::npos) << errors().back();
        EXPECT_TRUE(font.glyph('A').box) << path;
        EXPECT_GT(font.glyph('A').advance, 0) << path;
        std::vector<uint8_t> atlas = font.TakeAtlas();
        EXPECT_EQ(atlas.size(), static_cast<size_t>(font.atlasWidth()) * font.atlasHeight()) << "blank, for the GPU";
    }
}

}  // namespace
}  // namespace gorge
