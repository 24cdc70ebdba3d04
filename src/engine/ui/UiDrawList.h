#pragma once
// The 2D draw list: canvases and the immediate-mode GUI turned into screen quads, without GL, so
// the renderer only batches them and tests can check layout.

#include <string>
#include <vector>

#include "platform/gui.h"
#include "platform/math.h"

namespace gorge::ui {

struct UiQuad {
    Rect rect;                    // screen pixels, origin top left
    Vector4 uv{0, 0, 1, 1};       // u0, v0, u1, v1 (v down the image)
    Color color = Color::white();
    std::string texture;          // asset path; empty = plain colour; kFontTexture = the font atlas
};
inline const char* const kFontTexture = "@font";

struct TextLayout {
    float pixelSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool wrap = true;
};

// Lays out UTF-8 text inside a screen rectangle and appends one quad per glyph.
void appendText(const std::string& text, const Rect& rect, const TextLayout& layout, Color color,
                std::vector<UiQuad>& out);
// Every canvas, in drawing order.
void appendCanvases(std::vector<UiQuad>& out);
// The immediate-mode GUI record of this frame.
void appendGui(std::vector<UiQuad>& out);

}  // namespace gorge::ui
