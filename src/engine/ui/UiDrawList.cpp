/*
 * Turns UI state into a flat list of textured or plain quads in screen pixels, appended back to
 * front. Canvas graphics are visited in drawing order and recorded GUI calls in call order; text
 * from both goes through appendText, which breaks it into lines and places glyphs. Font metrics
 * are in bake pixels, so widths are converted to that unit for line breaking and back to screen
 * pixels for placing.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/UiLayout.h"
#include "platform/ui.h"

namespace gorge::ui {

namespace {
struct Line {
    size_t begin, end;  // codepoint range
    float width;        // bake pixels
};

// Greedy line breaking over codepoints. With advances of 10 and a maxWidth of 50, "ab cdefg"
// overflows at 'e': the line "ab" is closed with width 20, and the next starts at 'c' with "cd"
// measured again as 20. The space or newline at a break belongs to neither line.
std::vector<Line> breakLines(const std::vector<uint32_t>& cps, float maxWidth, bool wrap, const Font& font) {
    std::vector<Line> lines;
    size_t start = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        if (cp == '\n') {
            lines.push_back({start, i, width});
            start = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        float adv = font.glyph(cp).advance;
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        // Requiring i > start leaves at least one glyph on a line, so a rectangle narrower than a
        // glyph still makes progress.
        if (wrap && width + adv > maxWidth && i > start) {
            // A space at the very start of the line is no use as a break, as it would give an
            // empty line; the word is then split before the current glyph.
            if (lastSpace != std::string::npos && lastSpace > start) {
                lines.push_back({start, lastSpace, widthAtSpace});
                start = lastSpace + 1;
                width = 0;
                for (size_t k = start; k < i; ++k) width += font.glyph(cps[k]).advance;
            } else {
                lines.push_back({start, i, width});
                start = i;
                width = 0;
            }
            lastSpace = std::string::npos;
        }
        width += adv;
    }
    // The last line is added even when empty, so a trailing newline counts towards the block
    // height.
    lines.push_back({start, cps.size(), width});
    return lines;
}
}  // namespace

void appendText(const std::string& text, const Rect& rect, const TextLayout& layout, Color color,
                std::vector<UiQuad>& out) {
    if (text.empty() || layout.pixelSize <= 0) return;
    const Font& font = Font::instance();
    // Screen pixels per bake pixel: size 24 on a 48 pixel bake gives 0.5, so a 200 pixel wide
    // rectangle holds 400 bake pixels.
    float s = layout.pixelSize / font.bakeSize();
    std::vector<uint32_t> cps = decodeUtf8(text);
    std::vector<Line> lines = breakLines(cps, s > 0 ? rect.width / s : 0, layout.wrap, font);

    int a = static_cast<int>(layout.alignment);
    // The anchors run row by row, three to a row: 5, MiddleRight, gives column 2 and row 1.
    int col = a % 3, row = a / 3;
    float lineH = font.lineHeight() * s * layout.lineSpacing;
    float blockH = lineH * static_cast<float>(lines.size());
    // Text is not clipped: a block taller than the rectangle spills downwards for upper rows, both
    // ways for middle ones and upwards for lower ones.
    float top = row == 0 ? rect.y : row == 1 ? rect.y + (rect.height - blockH) * 0.5f : rect.y + rect.height - blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float w = line.width * s;
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
        float baseline = top + lineH * static_cast<float>(li) + font.ascent() * s;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.glyph(cps[i]);
            Rect r{x + g.x0 * s, baseline + g.y0 * s, (g.x1 - g.x0) * s, (g.y1 - g.y0) * s};
            if (g.box) {
                // A hollow box for glyphs the font lacks: four thin bars.
                float t = std::max(1.0f, layout.pixelSize * 0.06f);
                out.push_back({{r.x, r.y, r.width, t}, {}, color, {}});
                out.push_back({{r.x, r.y + r.height - t, r.width, t}, {}, color, {}});
                out.push_back({{r.x, r.y, t, r.height}, {}, color, {}});
                out.push_back({{r.x + r.width - t, r.y, t, r.height}, {}, color, {}});
            } else if (r.width > 0 && r.height > 0) {
                // Glyphs without area, such as a space, add no quad but still move the pen.
                out.push_back({r, {g.u0, g.v0, g.u1, g.v1}, color, kFontTexture});
            }
            x += g.advance * s;
        }
    }
}

void appendCanvases(std::vector<UiQuad>& out) {
    forEachGraphic([&](Graphic& g) {
        Rect r = screenRectOf(g.gameObject());
        if (auto* img = dynamic_cast<Image*>(&g)) {
            float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
            if (fill <= 0) return;
            // Width and right-hand u shrink together, so the picture is cropped rather than
            // squeezed: fill 0.25 on 200 pixels draws 50 pixels with u from 0 to 0.25.
            out.push_back({{r.x, r.y, r.width * fill, r.height}, {0, 0, fill, 1}, img->color, img->sprite.path});
        } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
            // uvRect is in uv space, y up from the picture's lower left; quads count v down from its top.
            Vector4 uv = raw->uvRect;
            std::string tex = raw->texture.empty() ? std::string("@placeholder") : raw->texture.path;
            // For the picture's upper half, uvRect (0, 0.5, 1, 0.5), v runs from 1 - (0.5 + 0.5) =
            // 0 to 1 - 0.5 = 0.5.
            out.push_back({r, {uv.x, 1 - (uv.y + uv.w), uv.x + uv.z, 1 - uv.y}, raw->color, tex});
        } else if (auto* text = dynamic_cast<Text*>(&g)) {
            TextLayout layout;
            layout.pixelSize = static_cast<float>(text->fontSize) * scaleOf(g.gameObject());
            layout.alignment = TextAnchorFromName(text->alignment);
            layout.lineSpacing = text->lineSpacing;
            layout.wrap = text->wrap;
            appendText(text->text, r, layout, text->color, out);
        }
    });
}

void appendGui(std::vector<UiQuad>& out) {
    for (const GuiDrawCall& c : GUI::recorded()) {
        Color bg = c.style.background;
        // A Box without a visible background gets translucent black, while a Label without one
        // gets no background quad.
        if (c.kind == GuiDrawCall::Kind::Box && bg.a <= 0) bg = Color(0, 0, 0, 0.55f);
        if (bg.a > 0) out.push_back({c.rect, {}, bg, {}});
        TextLayout layout;
        layout.pixelSize = static_cast<float>(c.style.fontSize);
        layout.alignment = c.kind == GuiDrawCall::Kind::Box && c.style.alignment == TextAnchor::UpperLeft
                               ? TextAnchor::UpperCenter
                               : c.style.alignment;
        appendText(c.text, c.rect, layout, c.style.textColor, out);
    }
}

}  // namespace gorge::ui
