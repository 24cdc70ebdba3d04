#include "services/ads/StandInPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace gorge::ads {

namespace {
struct Rgb {
    float r, g, b;
};

const Rgb palette[] = {{0.96f, 0.55f, 0.16f}, {0.20f, 0.62f, 0.90f}, {0.35f, 0.75f, 0.38f}, {0.82f, 0.32f, 0.55f}};
constexpr int kHues = 4;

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

using Pixels = std::vector<std::uint8_t>;

void paintIcon(Pixels& px, int hueIndex, int n, int) {
    Rgb c = palette[hueIndex];
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = (x + 0.5f) / n * 2 - 1, fy = (y + 0.5f) / n * 2 - 1;
            float shade = 1.1f - 0.3f * (fy + 1) / 2;
            Rgb fill = inPlayMark(fx, fy) ? Rgb{1, 1, 1} : Rgb{c.r * shade, c.g * shade, c.b * shade};
            put(px, n, x, y, fill, roundedSquare(fx, fy, 0.3f, 2.0f / n));
        }
}

void paintAdChoicesLogo(Pixels& px, int, int n, int) {
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = (x + 0.5f) / n * 2 - 1, fy = (y + 0.5f) / n * 2 - 1;
            bool mark = std::abs(fx) < 0.12f && fy > -0.3f && fy < 0.55f;
            bool dot = fx * fx + (fy + 0.55f) * (fy + 0.55f) < 0.03f;
            put(px, n, x, y, mark || dot ? Rgb{1, 1, 1} : Rgb{0.0f, 0.6f, 0.85f}, roundedSquare(fx, fy, 1.0f, 2.0f / n));
        }
}

void paintPicture(Pixels& px, int hueIndex, int width, int height) {
    Rgb c = palette[hueIndex];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float t = static_cast<float>(y) / height;
            bool stripe = ((x + y) / 24) % 2 == 0;
            float k = (stripe ? 0.55f : 0.42f) * (1.0f - 0.35f * t);
            put(px, width, x, y, Rgb{c.r * k + 0.1f, c.g * k + 0.1f, c.b * k + 0.12f}, 1);
        }
}

using Painter = void (*)(Pixels&, int hueIndex, int width, int height);

// Every stage load brings its ads again, each asking for one of the same few pictures (a seed
// only picks the colour): each one is painted once per process, when first shown, and copying it
// costs far less than painting it again. A run without a window shows none and paints none.
std::shared_ptr<Texture2D> painted(Painter paint, int seed, int width, int height) {
    const int hueIndex = static_cast<int>(static_cast<unsigned>(seed) % kHues);
    return Texture2D::CreatePainted(width, height, [=] {
        static std::map<std::tuple<Painter, int, int, int>, Pixels> done;
        auto [at, fresh] = done.try_emplace({paint, hueIndex, width, height});
        if (fresh) {
            at->second.resize(static_cast<size_t>(width) * height * 4);
            paint(at->second, hueIndex, width, height);
        }
        return at->second;
    });
}
}  // namespace

std::shared_ptr<Texture2D> standInIcon(int seed) { return painted(paintIcon, seed, 96, 96); }

std::shared_ptr<Texture2D> standInAdChoicesLogo() { return painted(paintAdChoicesLogo, 0, 32, 32); }

std::shared_ptr<Texture2D> standInPicture(int seed, int width, int height) {
    return painted(paintPicture, seed, width, height);
}

}  // namespace gorge::ads
