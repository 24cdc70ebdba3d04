#include "MenuPictures.h"

#include <algorithm>
#include <cmath>

namespace texgen {

namespace {
Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Seven-segment strokes of a digit in the box [x0, x0 + w] x [y0, y0 + h].
Shape digit(int d, float x0, float y0, float w, float h, float stroke) {
    static const unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const float l = x0, r = x0 + w, b = y0, m = y0 + h / 2, t = y0 + h;
    const Shape seg[7] = {segment(l, t, r, t, stroke), segment(r, t, r, m, stroke), segment(r, m, r, b, stroke),
                          segment(l, b, r, b, stroke), segment(l, m, l, b, stroke), segment(l, t, l, m, stroke),
                          segment(l, m, r, m, stroke)};
    Shape out;
    for (int i = 0; i < 7; ++i)
        if (kSegments[d] >> i & 1) out = out ? unite(out, seg[i]) : seg[i];
    return out;
}

Shape number(int n, float cx, float cy, float h, float stroke) {
    if (n < 10) return digit(n, cx - h * 0.25f, cy - h / 2, h * 0.5f, h, stroke);
    // Two digits sit smaller and further apart, or at tile size "13" merges into one glyph.
    h *= 0.8f;
    stroke *= 0.8f;
    const float w = h * 0.45f, gap = h * 0.45f;
    float total = 2 * w + gap;
    return unite(digit(n / 10, cx - total / 2, cy - h / 2, w, h, stroke), digit(n % 10, cx - total / 2 + w + gap, cy - h / 2, w, h, stroke));
}

// Rolling hills: y of the ridge at x.
float ridge(float x, float base, float amp, float phase) { return base + amp * std::sin(x * 7.0f + phase) * 0.6f + amp * 0.4f * std::sin(x * 17.0f + phase * 2); }
}  // namespace

Picture lockOverlay() {
    // The tile's shape (4:3), darkened, with the padlock in its middle: fill() measures in the
    // height, so the picture is 4/3 units wide and its centre is at x = 2/3.
    Picture p(256, 192);
    const float cx = 0.667f, cy = 0.5f;
    p.fill(roundedBox(cx, cy, 0.667f, 0.5f, 0.0f), Rgba{0.04f, 0.05f, 0.09f, 0.62f});
    Shape shackle = subtract(ring(cx, cy + 0.1f, 0.15f, 0.045f), roundedBox(cx, cy - 0.1f, 0.3f, 0.18f, 0));
    Shape body = roundedBox(cx, cy - 0.1f, 0.22f, 0.17f, 0.05f);
    Shape keyhole = unite(circle(cx, cy - 0.07f, 0.04f), roundedBox(cx, cy - 0.15f, 0.018f, 0.055f, 0.015f));
    p.fill(grow(unite(shackle, body), 0.03f), Rgba{0, 0, 0, 0.5f});
    p.fill(shackle, Rgba{0.8f, 0.82f, 0.86f, 1});
    p.fill(body, Rgba{0.96f, 0.74f, 0.2f, 1});
    p.fill(roundedBox(cx, cy - 0.03f, 0.19f, 0.06f, 0.03f), Rgba{1, 1, 1, 0.25f});
    p.fill(keyhole, Rgba{0.25f, 0.18f, 0.06f, 1});
    return p;
}

Picture stageTile(int n) {
    Picture p(256, 192);
    float hue = static_cast<float>(n - 1) / 13.0f;
    Rgba sky = mix(Rgba{0.45f, 0.7f, 0.95f, 1}, Rgba{0.98f, 0.66f, 0.42f, 1}, hue);
    Rgba far = mix(Rgba{0.36f, 0.52f, 0.42f, 1}, Rgba{0.5f, 0.36f, 0.3f, 1}, hue);
    Rgba near = mix(Rgba{0.3f, 0.58f, 0.26f, 1}, Rgba{0.62f, 0.46f, 0.22f, 1}, hue);
    float phase = static_cast<float>(n) * 1.7f;
    p.paint([&](float x, float y) {
        if (y > ridge(x, 0.5f, 0.08f, phase)) return mix(sky, Rgba{1, 1, 1, 1}, (y - 0.5f) * 0.6f);
        if (y > ridge(x, 0.33f, 0.06f, phase + 2)) return far;
        return mix(near, Rgba{0, 0, 0, 1}, 0.25f * (0.33f - y));
    });
    // A road winding towards the horizon.
    for (int i = 0; i < 24; ++i) {
        float t = static_cast<float>(i) / 24, t2 = static_cast<float>(i + 1) / 24;
        // fill() measures in the shorter side: this picture is 4/3 units wide.
        float xa = 0.667f + 0.28f * std::sin(t * 5 + phase), xb = 0.667f + 0.28f * std::sin(t2 * 5 + phase);
        p.fill(segment(xa, t * 0.42f, xb, t2 * 0.42f, 0.05f * (1 - t) + 0.008f), Rgba{0.28f, 0.28f, 0.3f, 1});
    }
    // The number in a disc at the upper left, clear of the road and of the tile's caption.
    p.fill(circle(0.2f, 0.78f, 0.16f), Rgba{0.05f, 0.06f, 0.1f, 0.55f});
    p.fill(number(n, 0.2f, 0.78f, 0.14f, 0.02f), Rgba{1, 1, 1, 1});
    return p;
}

Picture menuBackdrop() {
    Picture p(1024, 576);
    p.paint([](float x, float y) {
        Rgba top{0.1f, 0.16f, 0.32f, 1}, bottom{0.9f, 0.52f, 0.3f, 1};
        if (y < ridge(x, 0.3f, 0.06f, 0.4f)) return Rgba{0.14f, 0.12f, 0.16f, 1};
        if (y < ridge(x, 0.42f, 0.08f, 2.1f)) return Rgba{0.28f, 0.2f, 0.24f, 1};
        return mix(bottom, top, (y - 0.3f) / 0.7f);
    });
    return p;
}

Picture houseAd(bool korean) {
    Picture p(600, 300);
    Rgba a = korean ? Rgba{0.95f, 0.42f, 0.25f, 1} : Rgba{0.18f, 0.45f, 0.9f, 1};
    Rgba b = korean ? Rgba{0.99f, 0.8f, 0.3f, 1} : Rgba{0.35f, 0.85f, 0.85f, 1};
    p.paint([&](float x, float y) { return mix(a, b, 0.6f * x + 0.4f * y); });
    // The maker's logo, a bike in a white disc; fill() measures in the height, so 2 units across.
    p.fill(circle(0.5f, 0.5f, 0.34f), Rgba{1, 1, 1, 0.95f});
    p.fill(ring(0.36f, 0.4f, 0.1f, 0.022f), Rgba{0.15f, 0.15f, 0.2f, 1});
    p.fill(ring(0.64f, 0.4f, 0.1f, 0.022f), Rgba{0.15f, 0.15f, 0.2f, 1});
    p.fill(segment(0.36f, 0.4f, 0.5f, 0.6f, 0.022f), a);
    p.fill(segment(0.5f, 0.6f, 0.64f, 0.4f, 0.022f), a);
    p.fill(segment(0.44f, 0.66f, 0.58f, 0.66f, 0.022f), a);
    // A "get it" button.
    p.fill(roundedBox(1.45f, 0.3f, 0.3f, 0.11f, 0.1f), Rgba{1, 1, 1, 1});
    p.fill(triangle(1.4f, 0.37f, 1.4f, 0.23f, 1.52f, 0.3f), a);
    // Speed lines.
    for (int i = 0; i < 3; ++i) {
        float y = 0.58f + 0.1f * static_cast<float>(i);
        p.fill(segment(1.0f, y, 1.8f - 0.15f * static_cast<float>(i), y, 0.02f), Rgba{1, 1, 1, 0.75f});
    }
    return p;
}

}  // namespace texgen
