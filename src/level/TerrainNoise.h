#pragma once
// Generates the ground of a terrain stage at start-up: resizes the Terrain on the same object to
// width x height units with a height range of `depth`, and fills it with a blend of two Perlin
// noise layers whose origins are drawn at random in every run. The first `flat_length` rows are
// level at half height for the bike's start; a ramp of `flat_gradient_length` rows joins them to
// the noise. Rows are the first grid index, along world z.

#include <memory>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/terrain.h"

namespace gorge {

class TerrainNoise : public Behaviour {
public:
    static constexpr int kMaxSamples = 4096;

    int depth = 20;
    float ratio1 = 1;
    float ratio2 = 4;
    int width = 256;
    int height = 256;
    float scale = 20;
    float scale2 = 3;
    float offsetX = 100;
    float offsetY = 100;
    float offsetX2 = 100;
    float offsetY2 = 100;
    float flat_length = 10;
    float flat_gradient_length = 20;

    void Start() override;

    // Resizes and fills `data`; settings that make no sense are refused with one error and leave
    // it as it was.
    std::shared_ptr<TerrainData> GenerateTerrain(std::shared_ptr<TerrainData> data);
    // width x height normalised heights, indexed [i, j] as rows and columns.
    HeightGrid GenerateHeights();
    float CaculateHeight(int x, int y) const;
    float CaculateHeight2(int x, int y) const;
};

}  // namespace gorge
