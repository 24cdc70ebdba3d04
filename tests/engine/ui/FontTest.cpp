// The font: DejaVu Sans bakes Latin text, and a font file that is not there or not a font is one
// error with every glyph a box that still takes room.
#include <gtest/gtest.h>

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

TEST_F(FontFile, AFileThatIsNoFontIsOneErrorAndBoxes) {
    for (std::string path : {std::string("/no/such/font.ttf"), std::string(GORGELEAP_ASSET_DIR "/config/input.json")}) {
        size_t before = errors().size();
        ui::Font font(path);
        EXPECT_FALSE(font.loaded()) << path;
        ASSERT_EQ(errors().size(), before + 1) << path;
        EXPECT_NE(errors().back().find(path), std::string::npos) << errors().back();
        EXPECT_TRUE(font.glyph('A').box) << path;
        EXPECT_GT(font.glyph('A').advance, 0) << path;
    }
}

}  // namespace
}  // namespace gorge
