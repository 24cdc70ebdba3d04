#pragma once
// The UI font: DejaVu Sans baked once into an 8-bit coverage atlas with stb_truetype. Glyphs the
// atlas lacks (Korean among them) map to a box. A missing font file is logged once and every
// glyph becomes a box, so text still shows where it would be.

#include <cstdint>
#include <string>
#include <vector>

namespace gorge::ui {

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, y down, bake pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates 0..1
    float advance = 0;                     // bake pixels
    bool box = false;                      // no glyph: draw a hollow box instead
};

class Font {
public:
    // The UI's font, from defaultPath().
    static Font& instance();
    // Bakes the font file at `path`; a missing or unreadable file is one logged error.
    explicit Font(const std::string& path);
    // Size in pixels the atlas was baked at; layout scales from it.
    float bakeSize() const { return bakeSize_; }
    float ascent() const { return ascent_; }    // bake pixels above the baseline
    float lineHeight() const { return lineHeight_; }
    const Glyph& glyph(uint32_t codepoint) const;
    // The atlas's coverage, atlasWidth() x atlasHeight(), for the GPU. The first call hands over
    // the pixels baked with the metrics, so that no copy stays in memory once they are uploaded;
    // later calls (a new GL context) bake them again from the font file. Blank when not loaded.
    std::vector<uint8_t> TakeAtlas();
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    bool loaded() const { return loaded_; }

    // Path of the font file; the default is DejaVu Sans from fonts-dejavu-core.
    static std::string defaultPath();

private:
    struct Range { uint32_t first; int count; size_t index; };
    // Packs the glyphs from the font file into `atlas` and sets their metrics; false when the file
    // is no font.
    bool bake(std::vector<uint8_t>& atlas);
    std::string path_;
    std::vector<Range> ranges_;
    std::vector<Glyph> glyphs_;
    Glyph boxGlyph_;
    std::vector<uint8_t> atlas_;
    int atlasW_ = 1024, atlasH_ = 256;  // the game's glyphs at 48 px fill 1024 x 190
    float bakeSize_ = 48, ascent_ = 38, lineHeight_ = 56;
    bool loaded_ = false;
};

// Decodes UTF-8; malformed bytes give U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace gorge::ui
