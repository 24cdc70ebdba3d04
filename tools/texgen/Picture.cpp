/*
 * Draws smooth-edged shapes into a buffer of RGBA pixels and saves it as a PNG. A Shape is a
 * function giving the signed distance from a point to an outline, negative inside, so shapes
 * combine through min and max, and fill turns the distance into pixel coverage. Both fill and
 * paint go through blend, so call order is layer order. In both, y runs upwards, but fill measures
 * in units of the shorter side while paint gives x and y from 0 to 1.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace texgen {

Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// The half sizes include the rounding: with halfW 0.3 and corner 0.1, a point 0.3 to the right of
// the centre gets 0.1 - 0.1 = 0 and lies on the edge.
Shape roundedBox(float cx, float cy, float halfW, float halfH, float corner) {
    return [=](float x, float y) {
        float qx = std::abs(x - cx) - halfW + corner, qy = std::abs(y - cy) - halfH + corner;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - corner;
    };
}

Shape segment(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // Clamping to the two ends gives the stroke round caps. The ends must differ, as their
        // squared distance is the divisor.
        float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - dx * t, py - dy * t) - halfWidth;
    };
}

Shape triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    // Exact distance: the nearest edge outside, the deepest edge plane inside.
    return [=](float x, float y) {
        const float v[3][2] = {{ax, ay}, {bx, by}, {cx, cy}};
        float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        // The sign of the area lets the corners come in either turning direction.
        float sign = area > 0 ? 1.0f : -1.0f;
        float best = 1e9f;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            const float* p = v[i];
            const float* q = v[(i + 1) % 3];
            float ex = q[0] - p[0], ey = q[1] - p[1];
            float wx = x - p[0], wy = y - p[1];
            float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            if (sign * (ex * wy - ey * wx) < 0) inside = false;
        }
        return inside ? -best : best;
    };
}

// The band reaches halfWidth to each side of the radius: 0.15 with 0.045 covers 0.105 to 0.195.
Shape ring(float cx, float cy, float radius, float halfWidth) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - halfWidth; };
}

// The operands are captured by value, so temporaries can be passed in.
Shape unite(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape grow(Shape a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}

Picture::Picture(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height, Rgba{1, 1, 1, 0}) {}

void Picture::blend(int x, int y, Rgba c, float coverage) {
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    float a = c.a * coverage;
    float out = a + d.a * (1 - a);
    // With nothing to show, the division below would be by zero, so the pixel stays as it was.
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Picture::fill(const Shape& shape, Rgba colour) {
    const float pixel = 1.0f / static_cast<float>(std::min(w_, h_));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Unit coordinates keep the aspect of the shorter side, so circles stay round.
            float ux = (x + 0.5f) * pixel, uy = 1 - (y + 0.5f) / h_;
            // A 256 by 192 picture thus spans 0 to 1.333 in x and 0 to 1 in y.
            uy *= static_cast<float>(h_) * pixel;
            // The edge fades over one pixel: coverage is 1 half a pixel inside, 0.5 on the outline
            // and 0 half a pixel outside.
            float coverage = std::clamp(0.5f - shape(ux, uy) / pixel, 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, colour, coverage);
        }
}

void Picture::paint(const std::function<Rgba(float x, float y)>& colourAt) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blend(x, y, colourAt((x + 0.5f) / w_, 1 - (y + 0.5f) / h_), 1);
}

bool Picture::writePng(const std::string& file) const {
    std::vector<unsigned char> bytes(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& c = px_[i];
        const float v[4] = {c.r, c.g, c.b, c.a};
        // Clamping comes first because a value outside 0 to 1 would not fit in a byte; 0.5 becomes
        // 128.
        for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<unsigned char>(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(file.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

}  // namespace texgen
