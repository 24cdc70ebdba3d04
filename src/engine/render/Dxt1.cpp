/*
 * Packs an opaque RGBA8 picture into DXT1 blocks with stb_dxt and judges the result by decoding it
 * again. CompressDxt1 runs every block through DecodeDxt1Block right after packing it, sums the
 * colour error and gives up the whole picture when the mean is too high.
 */
#include "engine/render/Dxt1.h"

#include <stb_dxt.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace gorge::render {

std::array<unsigned char, 64> DecodeDxt1Block(const unsigned char* block) {
    const unsigned c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
    auto rgb = [](unsigned c) {
        return std::array<int, 3>{static_cast<int>((c >> 11) * 255 / 31), static_cast<int>(((c >> 5) & 63) * 255 / 63),
                                  static_cast<int>((c & 31) * 255 / 31)};
    };
    const std::array<int, 3> a = rgb(c0), b = rgb(c1);
    std::array<std::array<int, 4>, 4> palette{};
    for (int k = 0; k < 3; ++k) {
        palette[0][k] = a[k];
        palette[1][k] = b[k];
        // The order of the two endpoints picks the block's mode: c0 above c1 gives two blends at
        // thirds, otherwise one midpoint and a fourth entry that is transparent black.
        palette[2][k] = c0 > c1 ? (2 * a[k] + b[k]) / 3 : (a[k] + b[k]) / 2;
        palette[3][k] = c0 > c1 ? (a[k] + 2 * b[k]) / 3 : 0;
    }
    for (int i = 0; i < 4; ++i) palette[i][3] = c0 <= c1 && i == 3 ? 0 : 255;
    std::array<unsigned char, 64> out{};
    for (int t = 0; t < 16; ++t) {
        // Two bits a texel, lowest first, one byte a row: texel 6 is in block[5], shifted right by
        // 4.
        const int index = (block[4 + t / 4] >> (2 * (t % 4))) & 3;
        for (int k = 0; k < 4; ++k) out[t * 4 + k] = static_cast<unsigned char>(palette[index][k]);
    }
    return out;
}

std::optional<std::vector<unsigned char>> CompressDxt1(int width, int height, const unsigned char* rgba,
                                                       double allowedMean) {
    const size_t texels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < texels; ++i)
        if (rgba[i * 4 + 3] != 255) return std::nullopt;
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    std::vector<unsigned char> out(static_cast<size_t>(bw) * bh * 8);
    unsigned char texel[64];
    double total = 0;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Repeats the last column and row past the edge: at width 5 the second block
                    // reads columns 4, 4, 4, 4.
                    const int sx = std::min(bx * 4 + x, width - 1), sy = std::min(by * 4 + y, height - 1);
                    std::copy_n(&rgba[(static_cast<size_t>(sy) * width + sx) * 4], 4, &texel[(y * 4 + x) * 4]);
                }
            unsigned char* block = &out[(static_cast<size_t>(by) * bw + bx) * 8];
            stb_compress_dxt_block(block, texel, 0, STB_DXT_HIGHQUAL);
            const std::array<unsigned char, 64> back = DecodeDxt1Block(block);
            for (int i = 0; i < 64; ++i)
                if (i % 4 != 3) total += std::abs(back[i] - texel[i]);
        }
    // Each block adds 16 texels of 3 channels, 48 differences, padding included.
    if (total / (static_cast<double>(bw) * bh * 48) > allowedMean) return std::nullopt;
    return out;
}

}  // namespace gorge::render
