#pragma once
// A small anti-aliased painter for the game's generated pictures: shapes are signed distance
// functions in unit coordinates (0..1 across the picture, y up), filled with straight alpha.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace texgen {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// Signed distance in unit coordinates: negative inside.
using Shape = std::function<float(float x, float y)>;

Shape circle(float cx, float cy, float radius);
Shape roundedBox(float cx, float cy, float halfW, float halfH, float corner);
Shape segment(float ax, float ay, float bx, float by, float halfWidth);
Shape triangle(float ax, float ay, float bx, float by, float cx, float cy);
Shape ring(float cx, float cy, float radius, float halfWidth);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape grow(Shape a, float by);

class Picture {
public:
    Picture(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    // Paints `colour` over the shape, edges smoothed over about one pixel.
    void fill(const Shape& shape, Rgba colour);
    // Per-pixel colour from unit coordinates, painted over what is there.
    void paint(const std::function<Rgba(float x, float y)>& colourAt);
    bool writePng(const std::string& file) const;

private:
    void blend(int x, int y, Rgba c, float coverage);
    int w_, h_;
    std::vector<Rgba> px_;
};

}  // namespace texgen
