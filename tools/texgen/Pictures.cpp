#include "Pictures.h"

#include <cmath>

namespace texgen {

namespace {
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kShadow{0, 0, 0, 0.45f};
constexpr int kIcon = 128;

// White glyph with a soft dark edge, so icons read on any button colour and over the road.
Picture glyph(const Shape& s) {
    Picture p(kIcon, kIcon);
    p.fill(grow(s, 0.03f), kShadow);
    p.fill(s, kWhite);
    return p;
}

Shape arrow(bool left) {
    float d = left ? -1.0f : 1.0f;
    auto at = [d](float x) { return 0.5f + d * (x - 0.5f); };
    Shape head = triangle(at(0.80f), 0.5f, at(0.44f), 0.84f, at(0.44f), 0.16f);
    return unite(head, roundedBox(0.36f, 0.5f, 0.16f, 0.1f, 0.05f));
}

// A foot pedal: a rounded plate with grip ribs cut out of it.
Shape pedal(float halfW, float halfH, int ribs) {
    Shape plate = roundedBox(0.5f, 0.5f, halfW, halfH, 0.06f);
    float pitch = 2 * halfH / static_cast<float>(ribs + 1);
    for (int i = 1; i <= ribs; ++i) {
        float y = 0.5f - halfH + pitch * static_cast<float>(i);
        plate = subtract(plate, roundedBox(0.5f, y, halfW - 0.07f, 0.018f, 0.018f));
    }
    return plate;
}
}  // namespace

Picture buttonDisc() {
    Picture p(kIcon, kIcon);
    p.fill(circle(0.5f, 0.48f, 0.47f), Rgba{0, 0, 0, 0.35f});
    p.fill(circle(0.5f, 0.5f, 0.45f), Rgba{0.82f, 0.82f, 0.82f, 1});
    // A lighter top half reads as a rounded plastic button lit from above.
    p.fill(circle(0.5f, 0.56f, 0.36f), Rgba{1, 1, 1, 0.35f});
    p.fill(ring(0.5f, 0.5f, 0.44f, 0.018f), Rgba{1, 1, 1, 0.9f});
    return p;
}

Picture iconLeft() { return glyph(arrow(true)); }
Picture iconRight() { return glyph(arrow(false)); }

Picture iconThrottle() {
    // A tall ribbed pedal with a chevron above it: the gas pedal.
    Shape s = unite(pedal(0.16f, 0.28f, 5), triangle(0.5f, 0.97f, 0.34f, 0.83f, 0.66f, 0.83f));
    Picture p(kIcon, kIcon);
    p.fill(grow(s, 0.03f), kShadow);
    p.fill(s, kWhite);
    return p;
}

Picture iconBrake() {
    // A wide, squat pedal with a bar under it: the brake.
    Shape s = unite(pedal(0.28f, 0.2f, 3), roundedBox(0.5f, 0.17f, 0.3f, 0.04f, 0.03f));
    return glyph(s);
}

Picture iconRestart() {
    const float kPi = 3.14159265f;
    // A ring with a gap at the top right and an arrow head closing it.
    Shape arc = [](float x, float y) {
        float d = std::abs(std::hypot(x - 0.5f, y - 0.5f) - 0.3f) - 0.065f;
        float angle = std::atan2(y - 0.5f, x - 0.5f);
        return (angle > 0.25f && angle < 1.35f) ? std::max(d, 0.08f) : d;
    };
    float hx = 0.5f + 0.3f * std::cos(1.35f), hy = 0.5f + 0.3f * std::sin(1.35f);
    float tx = std::cos(1.35f + kPi / 2), ty = std::sin(1.35f + kPi / 2);
    Shape head = triangle(hx - tx * 0.02f + (hx - 0.5f) * 0.55f, hy - ty * 0.02f + (hy - 0.5f) * 0.55f,
                          hx - tx * 0.02f - (hx - 0.5f) * 0.55f, hy - ty * 0.02f - (hy - 0.5f) * 0.55f,
                          hx - tx * 0.2f, hy - ty * 0.2f);
    return glyph(unite(arc, head));
}

Picture iconNext() {
    Shape s = unite(triangle(0.16f, 0.2f, 0.16f, 0.8f, 0.52f, 0.5f), triangle(0.48f, 0.2f, 0.48f, 0.8f, 0.84f, 0.5f));
    return glyph(s);
}

Picture iconMenu() {
    // A grid of stage tiles: back to stage select.
    Shape s = roundedBox(0.33f, 0.67f, 0.13f, 0.13f, 0.04f);
    s = unite(s, roundedBox(0.67f, 0.67f, 0.13f, 0.13f, 0.04f));
    s = unite(s, roundedBox(0.33f, 0.33f, 0.13f, 0.13f, 0.04f));
    s = unite(s, roundedBox(0.67f, 0.33f, 0.13f, 0.13f, 0.04f));
    return glyph(s);
}

Picture popupPanel() {
    // 560 x 400 canvas units on screen; the picture has the same aspect so the corners stay round.
    Picture p(560, 400);
    const float w = 1.4f;
    p.fill(roundedBox(w / 2, 0.485f, w / 2 - 0.012f, 0.485f, 0.07f), Rgba{0, 0, 0, 0.4f});
    Shape body = roundedBox(w / 2, 0.5f, w / 2 - 0.02f, 0.48f, 0.06f);
    p.fill(body, Rgba{0.98f, 0.93f, 0.8f, 1});
    p.fill(roundedBox(w / 2, 0.5f, w / 2 - 0.045f, 0.455f, 0.045f), Rgba{0.13f, 0.19f, 0.3f, 1});
    // A lighter top half gives the panel some depth.
    p.fill(roundedBox(w / 2, 0.72f, w / 2 - 0.05f, 0.23f, 0.04f), Rgba{0.2f, 0.28f, 0.42f, 0.7f});
    return p;
}

Picture titleRibbon() {
    // A banner ribbon with folded tails, tinted per popup form.
    Picture p(512, 128);
    const float w = 4.0f;
    Shape tailL = unite(roundedBox(0.42f, 0.42f, 0.38f, 0.26f, 0.02f), triangle(0.0f, 0.16f, 0.0f, 0.68f, 0.2f, 0.42f));
    Shape tailR = unite(roundedBox(w - 0.42f, 0.42f, 0.38f, 0.26f, 0.02f), triangle(w, 0.16f, w, 0.68f, w - 0.2f, 0.42f));
    Shape tails = subtract(unite(tailL, tailR), triangle(0.0f, 0.42f, 0.14f, 0.16f, 0.14f, 0.68f));
    p.fill(tails, Rgba{0.62f, 0.62f, 0.62f, 1});
    p.fill(roundedBox(w / 2, 0.46f, w / 2 - 0.4f, 0.41f, 0.06f), Rgba{0, 0, 0, 0.35f});
    p.fill(roundedBox(w / 2, 0.52f, w / 2 - 0.42f, 0.4f, 0.06f), Rgba{1, 1, 1, 1});
    p.fill(roundedBox(w / 2, 0.7f, w / 2 - 0.48f, 0.14f, 0.05f), Rgba{1, 1, 1, 0.35f});
    return p;
}

Picture stickBase() {
    Picture p(kIcon, kIcon);
    p.fill(circle(0.5f, 0.5f, 0.48f), Rgba{0.06f, 0.08f, 0.12f, 0.45f});
    p.fill(ring(0.5f, 0.5f, 0.46f, 0.015f), Rgba{1, 1, 1, 0.7f});
    p.fill(ring(0.5f, 0.5f, 0.25f, 0.008f), Rgba{1, 1, 1, 0.3f});
    return p;
}

Picture stickKnob() {
    Picture p(kIcon, kIcon);
    p.fill(circle(0.5f, 0.47f, 0.47f), Rgba{0, 0, 0, 0.35f});
    p.fill(circle(0.5f, 0.5f, 0.45f), Rgba{0.9f, 0.92f, 0.95f, 1});
    p.fill(circle(0.5f, 0.56f, 0.33f), Rgba{1, 1, 1, 0.6f});
    return p;
}

Picture chequer() {
    Picture p(128, 128);
    p.paint([](float x, float y) {
        bool dark = (static_cast<int>(x * 8) + static_cast<int>(y * 8)) % 2 == 0;
        float v = dark ? 0.06f : 0.96f;
        return Rgba{v, v, v, 1};
    });
    return p;
}

Picture waterRipples() {
    // Tileable crests of light on clear ground: drawn over the water colour and drifted, they
    // make the surface shimmer. Whole wave counts across the tile keep the seams invisible.
    const float kTau = 6.2831853f;
    Picture p(256, 256);
    p.paint([kTau](float x, float y) {
        float a = std::sin(kTau * (3 * x + 2 * y)) + std::sin(kTau * (5 * x - 3 * y) + 1.3f) * 0.7f +
                  std::sin(kTau * (7 * y + x) + 2.1f) * 0.5f;
        float crest = std::max(0.0f, a - 1.0f) / 1.2f;
        return Rgba{0.85f, 0.95f, 1.0f, std::min(1.0f, crest) * 0.8f};
    });
    return p;
}

}  // namespace texgen
