#pragma once
// Opaque pictures in DXT1 (S3TC), 4 bits a texel instead of RGBA8's 32. llvmpipe samples the
// blocks as they are stored, so the texture's memory is the compressed size. A block keeps four
// colours on a line: smooth pictures (gradients, rendered scenes) look the same, small sharp art
// with several colours in a few texels does not, and stays uncompressed.

#include <array>
#include <optional>
#include <vector>

namespace gorge::render {

// The DXT1 blocks of an RGBA8 picture (rows of 4x4 blocks, those past an edge padded with the
// edge texels), or nothing when a texel is not opaque or the blocks would differ from the
// picture by more than `allowedMean` levels (of 255) a channel on average. Single texels may be
// off by far more (a thin bright line on a dark road), which nobody sees at the shown size.
std::optional<std::vector<unsigned char>> CompressDxt1(int width, int height, const unsigned char* rgba,
                                                       double allowedMean);
// The 16 RGBA8 texels of one block, row by row.
std::array<unsigned char, 64> DecodeDxt1Block(const unsigned char* block);

}  // namespace gorge::render
