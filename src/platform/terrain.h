#pragma once
// Height-map terrain: a square grid of normalised heights over a box of ground, shown as a lit,
// textured mesh with smooth normals and collided against as a physics heightfield.
//
// Grid: heightmapResolution x heightmapResolution samples; sample (x, z) sits at the object's
// origin + (x * size.x / (resolution - 1), height * size.y, z * size.z / (resolution - 1)).
// Heights are normalised, 0..1 nominally, and scaled by size.y (the height range).
// Changes reach the collider and the mesh before the next physics step, so a terrain filled in a
// start-up step is solid in the stage's first frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

// A block of normalised heights: `rows` along world z, `columns` along world x.
struct HeightGrid {
    int rows = 0;
    int columns = 0;
    std::vector<float> values;  // row by row

    HeightGrid() = default;
    HeightGrid(int rowCount, int columnCount)
        : rows(rowCount), columns(columnCount), values(static_cast<size_t>(rowCount) * columnCount, 0.0f) {}
    float& at(int row, int column) { return values.at(index(row, column)); }
    float at(int row, int column) const { return values.at(index(row, column)); }

private:
    size_t index(int row, int column) const {
        if (row < 0 || column < 0 || row >= rows || column >= columns) return values.size();  // at() throws
        return static_cast<size_t>(row) * columns + column;
    }
};

// The heights and dimensions of a terrain. Setters refuse values that make no sense with one
// logged error and leave the data as it was.
class TerrainData {
public:
    static constexpr int kMinResolution = 33;
    static constexpr int kMaxResolution = 4097;

    int heightmapResolution() const { return resolution_; }
    // Rounded up to the next 2^n + 1 within kMinResolution..kMaxResolution (what a heightfield
    // needs); values above kMaxResolution or below 1 are refused. Heights are reset to 0.
    void setHeightmapResolution(int samples);
    // World units: x and z extent (> 0) and the height range y (>= 0).
    Vector3 size() const { return size_; }
    void setSize(Vector3 worldSize);

    // Writes `block` with its row 0, column 0 at sample (xBase, zBase). Parts that fall outside
    // the grid are dropped, with one warning.
    void SetHeights(int xBase, int zBase, const HeightGrid& block);
    // Normalised height of sample (x, z); 0 outside the grid.
    float GetHeight(int x, int z) const;
    // All samples, [z * resolution + x].
    const std::vector<float>& heights() const { return heights_; }
    // Bumped on every change; the terrain rebuilds its collider and mesh when it moves.
    uint64_t version() const { return version_; }

private:
    int resolution_ = kMinResolution;
    Vector3 size_{256, 20, 256};
    std::vector<float> heights_ = std::vector<float>(static_cast<size_t>(kMinResolution) * kMinResolution, 0.0f);
    uint64_t version_ = 1;
};

// The terrain component. It keeps a TerrainCollider and a TerrainMesh on its object in step with
// its data (adding them when missing). The object's layer is the collider's layer.
class Terrain final : public Behaviour {
public:
    // Scene settings for the data the terrain starts with (flat, at height 0).
    int heightmapResolution = 129;
    Vector3 size{256, 20, 256};
    // The look of the ground.
    Color color{0.42f, 0.58f, 0.3f, 1};
    AssetPath texture;       // empty = the engine's ground texture
    Vector2 tiling{32, 32};  // texture repeats across the whole terrain

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    std::shared_ptr<TerrainData> terrainData() const { return data_; }
    // Takes the data (shared: later changes through it show too) and applies it at once.
    void setTerrainData(std::shared_ptr<TerrainData> data);
    // World height of the ground below a world point (bilinear), the object's y outside.
    float SampleHeight(Vector3 worldPoint) const;
    // Rebuilds the collider and the mesh now if the data changed.
    void Flush();

private:
    std::shared_ptr<TerrainData> data_;
    uint64_t appliedVersion_ = 0;
    const TerrainData* appliedData_ = nullptr;
};

}  // namespace gorge
