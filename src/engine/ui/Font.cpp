/*
 * Bakes a TrueType font into a one-byte-per-pixel atlas and looks up glyphs by codepoint, with a
 * UTF-8 decoder to supply the codepoints. The constructor bakes once, and TakeAtlas hands the
 * pixels over while the glyph metrics stay here. Codepoints without a usable glyph get a shared
 * box.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/log.h"

namespace gorge::ui {

std::string Font::defaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

Font& Font::instance() {
    static Font font(defaultPath());
    return font;
}

Font::Font(const std::string& path) : path_(path) {
    boxGlyph_.box = true;
    boxGlyph_.advance = bakeSize_ * 0.6f;
    boxGlyph_.x0 = bakeSize_ * 0.08f;
    boxGlyph_.x1 = bakeSize_ * 0.52f;
    // Glyph y runs downwards from the baseline, so the top of the box is negative.
    boxGlyph_.y0 = -bakeSize_ * 0.7f;
    boxGlyph_.y1 = 0;
    loaded_ = bake(atlas_);
    if (!loaded_) Log::Error("UI", "cannot load the font '" + path + "'; text shows as boxes");
}

std::vector<uint8_t> Font::TakeAtlas() {
    // The pixels are moved out rather than kept, so a later call bakes them again from the file.
    // If that is impossible the caller still gets a full-sized atlas, all zero.
    std::vector<uint8_t> atlas = std::move(atlas_);
    atlas_ = {};
    if (atlas.empty() && !(loaded_ && bake(atlas))) atlas.assign(static_cast<size_t>(atlasW_) * atlasH_, 0);
    return atlas;
}

bool Font::bake(std::vector<uint8_t>& atlas) {
    std::ifstream in(path_, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stb_truetype trusts its input and reads past the end of a file that is not a font: only one
    // that starts with a font's 12-byte header goes to it.
    int offset = ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return false;
    float scale = stbtt_ScaleForPixelHeight(&info, bakeSize_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * scale;
    // The descent is negative below the baseline, so subtracting it adds height: 1900 and -500
    // with no gap make 2400 font units before scaling.
    lineHeight_ = (asc - desc + gap) * scale;

    // Latin, Latin-1, general punctuation, arrows and box shapes cover what the game writes.
    const std::pair<uint32_t, int> wanted[] = {{32, 95}, {160, 96}, {0x2010, 0x30}, {0x2190, 8}, {0x25A0, 0x20}};
    std::vector<stbtt_packedchar> packed;
    ranges_.clear();
    for (auto& [first, count] : wanted) {
        // The index is where the range starts in the flat glyph array: 0 for the first, 95 for the
        // second, 191 for the third.
        ranges_.push_back({first, count, packed.size()});
        packed.resize(packed.size() + count);
    }
    atlas.assign(static_cast<size_t>(atlasW_) * atlasH_, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas.data(), atlasW_, atlasH_, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    // The ranges point into packed, so they are built only after its last resize, which could have
    // moved the buffer.
    std::vector<stbtt_pack_range> pr;
    for (auto& r : ranges_)
        pr.push_back({bakeSize_, static_cast<int>(r.first), nullptr, r.count, packed.data() + r.index, 0, 0});
    int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, pr.data(), static_cast<int>(pr.size()));
    stbtt_PackEnd(&pc);
    if (!ok) Log::Warn("UI", "some glyphs did not fit the font atlas");

    glyphs_.resize(packed.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = glyphs_[i];
        g.x0 = p.xoff; g.y0 = p.yoff; g.x1 = p.xoff2; g.y1 = p.yoff2;
        // Pixel positions become texture coordinates from 0 to 1.
        g.u0 = p.x0 / float(atlasW_); g.v0 = p.y0 / float(atlasH_);
        g.u1 = p.x1 / float(atlasW_); g.v1 = p.y1 / float(atlasH_);
        g.advance = p.xadvance;
        // A codepoint the font itself lacks packs as an empty glyph with no advance.
        g.box = p.xadvance <= 0;
    }
    return true;
}

const Glyph& Font::glyph(uint32_t cp) const {
    for (const Range& r : ranges_)
        if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count)) {
            // For example 233 lies in the range from 160, which starts at index 95, so its glyph
            // is 95 + 73 = 168.
            const Glyph& g = glyphs_[r.index + (cp - r.first)];
            return g.box ? boxGlyph_ : g;
        }
    return boxGlyph_;
}

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, or -1 if it cannot start a
        // character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last continuation byte, at i + n, must lie inside the string. The extra 1 keeps this
        // test from rejecting plain ASCII.
        if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits: C3 A9 gives 3, then 3 * 64 + 41 = 233.
        uint32_t cp = n == 0 ? c : (c & (0x3F >> n));
        bool bad = false;
        for (int k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { bad = true; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so C3 41 gives U+FFFD and then a normal A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

}  // namespace gorge::ui
