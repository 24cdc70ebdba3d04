#include "services/ads/StandInPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gorge::ads {

namespace {
struct Rgb {
    float r, g, b;
};

Rgb hue(int seed) {
    static const Rgb palette[] = {{0.96f, 0.55f, 0.16f}, {0.20f, 0.62f, 0.90f}, {0.35f, 0.75f, 0.38f}, {0.82f, 0.32f, 0.55f}};
    return palette[static_cast<unsigned>(seed) % 4];
}

void put(std::vector<std::uint8_t>& px, int w, int x, int y, Rgb c, float a) {
    std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
    p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
    p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
    p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
}

// 1 inside the rounded square of half-size 1 with corner radius r, 0 outside, soft at the edge.
float roundedSquare(float x, float y, float r, float pixel) {
    float qx = std::max(std::abs(x) - (1 - r), 0.0f), qy = std::max(std::abs(y) - (1 - r), 0.0f);
    float d = std::sqrt(qx * qx + qy * qy) - r;
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

// The play mark: a triangle pointing right, centred.
bool inPlayMark(float x, float y) { return x > -0.3f && x < 0.45f && std::abs(y) < (0.45f - x) * 0.6f; }
}  // namespace

std::shared_ptr<Texture2D> standInIcon(int seed) {
    const int n = 96;
    std::vector<std::uint8_t> px(n * n * 4);
    Rgb c = hue(seed);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = (x + 0.5f) / n * 2 - 1, fy = (y + 0.5f) / n * 2 - 1;
            float shade = 1.1f - 0.3f * (fy + 1) / 2;
            Rgb fill = inPlayMark(fx, fy) ? Rgb{1, 1, 1} : Rgb{c.r * shade, c.g * shade, c.b * shade};
            put(px, n, x, y, fill, roundedSquare(fx, fy, 0.3f, 2.0f / n));
        }
    return Texture2D::Create(n, n, std::move(px));
}

std::shared_ptr<Texture2D> standInAdChoicesLogo() {
    const int n = 32;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = (x + 0.5f) / n * 2 - 1, fy = (y + 0.5f) / n * 2 - 1;
            bool mark = std::abs(fx) < 0.12f && fy > -0.3f && fy < 0.55f;
            bool dot = fx * fx + (fy + 0.55f) * (fy + 0.55f) < 0.03f;
            put(px, n, x, y, mark || dot ? Rgb{1, 1, 1} : Rgb{0.0f, 0.6f, 0.85f}, roundedSquare(fx, fy, 1.0f, 2.0f / n));
        }
    return Texture2D::Create(n, n, std::move(px));
}

std::shared_ptr<Texture2D> standInPicture(int seed, int width, int height) {
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 4);
    Rgb c = hue(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float t = static_cast<float>(y) / height;
            bool stripe = ((x + y) / 24) % 2 == 0;
            float k = (stripe ? 0.55f : 0.42f) * (1.0f - 0.35f * t);
            put(px, width, x, y, Rgb{c.r * k + 0.1f, c.g * k + 0.1f, c.b * k + 0.12f}, 1);
        }
    return Texture2D::Create(width, height, std::move(px));
}

}  // namespace gorge::ads
