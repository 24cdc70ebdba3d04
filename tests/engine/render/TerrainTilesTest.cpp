// A terrain cut into tiles must look exactly like the whole mesh: the same vertex colours,
// normals and uvs at every sample (a tile without the slope paint shows white), every cell covered
// once, each coarser level within its stated error, and skirts deep enough that no gap opens
// between neighbours drawn at different levels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TerrainTiles.h"
#include "platform/engine.h"
#include "platform/terrain.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

using render::TerrainTile;

constexpr Vector2 kCell{0.75f, 0.75f};

// Rolling hills with a flat strip at the start, painted by position like the slope paint. With
// `blockEnd`, the hills are a block of that many samples a side and the grid beyond it lies at 0,
// as when generated heights fill only part of a terrain: a wall runs along the block's two edges.
// With `hillsBeyond`, the hills go on beyond the wall, 10 m lower.
std::shared_ptr<Mesh> paintedGrid(int width, int length, int blockEnd = 0, bool hillsBeyond = false) {
    std::vector<float> h(static_cast<size_t>(width) * length);
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x) {
            float hills = z < length / 3 ? 4 : 4 + 3 * std::sin(x * 0.21f) * std::cos(z * 0.17f);
            bool beyond = blockEnd > 0 && (x >= blockEnd || z >= blockEnd);
            h[static_cast<size_t>(z) * width + x] = !beyond ? hills : hillsBeyond ? hills - 10 : 0;
        }
    auto mesh = render::buildHeightGrid(width, length, h, kCell);
    mesh->colors.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
        mesh->colors[i] = {0.4f, 0.5f + 0.01f * mesh->vertices[i].x, 0.3f + 0.01f * mesh->vertices[i].z, 1};
    mesh->MarkChanged();
    return mesh;
}

size_t sampleIndex(Vector3 p, int width, Vector2 cell = kCell) {
    return static_cast<size_t>(std::lround(p.z / cell.y)) * width + static_cast<size_t>(std::lround(p.x / cell.x));
}

// How far a mesh's skirt hangs: a vertex straight below an earlier one is a skirt's.
float skirtDepth(const Mesh& m) {
    for (size_t k = 0; k < m.vertices.size(); ++k)
        for (size_t j = 0; j < k; ++j)
            if (m.vertices[j].x == m.vertices[k].x && m.vertices[j].z == m.vertices[k].z)
                return m.vertices[j].y - m.vertices[k].y;
    return 0;
}

struct Ground {
    float height;
    float up;  // of the triangle's normal: a height difference times this is the distance off its plane
};

// The mesh's ground triangle (not a skirt) above (x, z), if one covers it.
std::optional<Ground> groundAt(const Mesh& m, float x, float z) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
        float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-6f) continue;  // a skirt: upright
        float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
        return Ground{u * a.y + v * b.y + (1 - u - v) * c.y, std::fabs(Vector3::Cross(b - a, c - a).normalized().y)};
    }
    return std::nullopt;
}

struct GridCase {
    const char* name;
    int width, length, tileCells;
    int blockEnd = 0;
    bool hillsBeyond = false;
};

class TerrainTiles : public ::testing::TestWithParam<GridCase> {};

TEST_P(TerrainTiles, CarryTheWholeMeshsAttributesAtEverySample) {
    const GridCase& c = GetParam();
    auto grid = paintedGrid(c.width, c.length, c.blockEnd, c.hillsBeyond);
    auto cut = render::CutHeightGrid(*grid, c.width, c.length, c.tileCells, 4);
    ASSERT_FALSE(cut.tiles.empty());
    std::vector<const TerrainTile*> all;
    for (const TerrainTile& tile : cut.tiles) all.push_back(&tile);
    for (const TerrainTile& block : cut.blocks) all.push_back(&block);
    for (const TerrainTile* tile : all)
        for (const render::TileLevel& level : tile->levels) {
            const Mesh& m = *level.mesh;
            ASSERT_EQ(m.colors.size(), m.vertices.size());
            ASSERT_EQ(m.normals.size(), m.vertices.size());
            ASSERT_EQ(m.uv.size(), m.vertices.size());
            for (size_t i = 0; i < m.vertices.size(); ++i) {
                size_t g = sampleIndex(m.vertices[i], c.width);
                ASSERT_LT(g, grid->vertices.size());
                // Skirt vertices hang below their sample; everything else is the sample's.
                EXPECT_LE(m.vertices[i].y, grid->vertices[g].y + 1e-5f);
                EXPECT_EQ(m.colors[i], grid->colors[g]);
                EXPECT_EQ(m.normals[i], grid->normals[g]);
                EXPECT_EQ(m.uv[i], grid->uv[g]);
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(m.bounds().min()[axis], tile->bounds.min()[axis] - 1e-4f);
                EXPECT_LE(m.bounds().max()[axis], tile->bounds.max()[axis] + 1e-4f);
            }
        }
}

TEST_P(TerrainTiles, FinestLevelsCoverEveryCellOnceFacingUp) {
    const GridCase& c = GetParam();
    auto grid = paintedGrid(c.width, c.length, c.blockEnd, c.hillsBeyond);
    auto cut = render::CutHeightGrid(*grid, c.width, c.length, c.tileCells, 4);
    const std::vector<TerrainTile>& tiles = cut.tiles;
    size_t ground = 0;
    for (const TerrainTile& tile : tiles) {
        const Mesh& m = *tile.levels.front().mesh;
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], d = m.vertices[m.triangles[t + 2]];
            Vector3 n = Vector3::Cross(b - a, d - a);
            if (std::fabs(n.y) < 1e-6f) continue;  // skirt
            EXPECT_GT(n.y, 0) << "a ground triangle facing down is a hole from above";
            ++ground;
        }
    }
    EXPECT_EQ(ground, grid->triangles.size() / 3);
}

// Every level lies within its error of the true heights, and at every border sample the two
// neighbours' levels, whichever are drawn, are closer than the skirt is deep.
TEST_P(TerrainTiles, LevelsKeepToTheirErrorAndSkirtsCloseEveryGap) {
    const GridCase& c = GetParam();
    auto grid = paintedGrid(c.width, c.length, c.blockEnd, c.hillsBeyond);
    auto cut = render::CutHeightGrid(*grid, c.width, c.length, c.tileCells, 4);
    const std::vector<TerrainTile>& tiles = cut.tiles;
    auto height = [&](int x, int z) { return grid->vertices[static_cast<size_t>(z) * c.width + x].y; };
    const float skirt = skirtDepth(*tiles.front().levels.front().mesh);
    if (tiles.size() > 1) {
        EXPECT_GT(skirt, 0);
    }
    int tilesX = (c.width - 2) / c.tileCells + 1;
    for (size_t i = 0; i < tiles.size(); ++i) {
        int tx = static_cast<int>(i) % tilesX, tz = static_cast<int>(i) / tilesX;
        int x0 = tx * c.tileCells, z0 = tz * c.tileCells;
        int x1 = std::min(c.width - 1, x0 + c.tileCells), z1 = std::min(c.length - 1, z0 + c.tileCells);
        for (const render::TileLevel& level : tiles[i].levels)
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    auto g = groundAt(*level.mesh, x * kCell.x, z * kCell.y);
                    ASSERT_TRUE(g) << "no ground over sample " << x << ", " << z;
                    EXPECT_LE(std::fabs(g->height - height(x, z)) * g->up, level.error + 1e-4f);
                }
        if (tx + 1 < tilesX)  // the border with the tile on the right
            for (const render::TileLevel& a : tiles[i].levels)
                for (const render::TileLevel& b : tiles[i + 1].levels)
                    for (int z = z0; z <= z1; ++z) {
                        float x = x1 * kCell.x;
                        float gap = std::fabs(groundAt(*a.mesh, x, z * kCell.y)->height - groundAt(*b.mesh, x, z * kCell.y)->height);
                        EXPECT_LT(gap, skirt) << "a crack at sample " << x1 << ", " << z;
                    }
    }
}

// Whether an upright (skirt) triangle of `m` hangs at (x, z) down to `low` or below.
bool skirtReaches(const Mesh& m, float x, float z, float low) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
        if (std::fabs((b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z)) >= 1e-6f) continue;
        Vector3 lo = Vector3::Min(a, Vector3::Min(b, c)), hi = Vector3::Max(a, Vector3::Max(b, c));
        if (x >= lo.x - 1e-4f && x <= hi.x + 1e-4f && z >= lo.z - 1e-4f && z <= hi.z + 1e-4f && lo.y <= low + 1e-4f)
            return true;
    }
    return false;
}

size_t groundTriangles(const Mesh& m) {
    size_t n = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
        n += std::fabs(Vector3::Cross(b - a, c - a).y) >= 1e-6f;
    }
    return n;
}

// A block drawn whole is its tiles at the same level, each cell once; inside it a skirt is left
// out only where two neighbours meet exactly, so no crack opens where they do not.
TEST_P(TerrainTiles, BlocksAreTheirTilesAtOneLevelWithNoCrackInside) {
    const GridCase& c = GetParam();
    auto grid = paintedGrid(c.width, c.length, c.blockEnd, c.hillsBeyond);
    auto cut = render::CutHeightGrid(*grid, c.width, c.length, c.tileCells, 4);
    const int tilesX = (c.width - 2) / c.tileCells + 1;
    auto inBlock = [](const TerrainTile& t, const TerrainTile& b) {
        for (const TerrainTile* p = t.block; p; p = p->block)
            if (p == &b) return true;
        return false;
    };
    for (const TerrainTile& block : cut.blocks) {
        ASSERT_TRUE(block.isBlock);
        std::vector<size_t> parts;
        for (size_t i = 0; i < cut.tiles.size(); ++i)
            if (inBlock(cut.tiles[i], block)) parts.push_back(i);
        ASSERT_GT(parts.size(), 1u);
        for (size_t k = 0; k < block.levels.size(); ++k) {
            const size_t level = cut.tiles.front().levels.size() - block.levels.size() + k;
            const Mesh& whole = *block.levels[k].mesh;
            size_t ground = 0;
            for (size_t i : parts) {
                const render::TileLevel& own = cut.tiles[i].levels[level];
                EXPECT_LE(own.error, block.levels[k].error);
                ground += groundTriangles(*own.mesh);
                // Along its right and far borders, against the neighbour in the block.
                int tx = static_cast<int>(i) % tilesX, tz = static_cast<int>(i) / tilesX;
                int x1 = std::min(c.width - 1, (tx + 1) * c.tileCells), z1 = std::min(c.length - 1, (tz + 1) * c.tileCells);
                auto check = [&](size_t other, float x, float z) {
                    float ha = groundAt(*own.mesh, x, z)->height, hb = groundAt(*cut.tiles[other].levels[level].mesh, x, z)->height;
                    if (std::fabs(ha - hb) > 1e-5f) {
                        EXPECT_TRUE(skirtReaches(whole, x, z, std::min(ha, hb))) << "a crack inside a block at " << x << ", " << z;
                    }
                };
                for (float u = tz * c.tileCells; u <= z1; u += 0.5f)
                    if (tx + 1 < tilesX && inBlock(cut.tiles[i + 1], block)) check(i + 1, x1 * kCell.x, u * kCell.y);
                for (float u = tx * c.tileCells; u <= x1; u += 0.5f)
                    if (i + tilesX < cut.tiles.size() && inBlock(cut.tiles[i + tilesX], block)) check(i + tilesX, u * kCell.x, z1 * kCell.y);
            }
            EXPECT_EQ(groundTriangles(whole), ground);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, TerrainTiles,
                         ::testing::Values(GridCase{"wholeTiles", 65, 65, 16}, GridCase{"partTilesAtTheEdges", 41, 23, 16},
                                           GridCase{"oneTile", 9, 9, 32},
                                           GridCase{"wallsInsideTiles", 65, 65, 16, 41},
                                           GridCase{"aWallEndingInsideABlock", 65, 65, 16, 41, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerrainTileLevels, FarTilesAreCoarserAndPlainFlatOnesCoarsestEverywhere) {
    auto flat = render::CutHeightGrid(*render::buildHeightGrid(33, 33, std::vector<float>(33 * 33, 2), kCell), 33, 33, 32, 5).tiles;
    auto hills = render::CutHeightGrid(*paintedGrid(33, 99), 33, 99, 32, 5);
    ASSERT_EQ(flat.size(), 1u);
    const TerrainTile& rough = hills.tiles.back();
    const float pixelsPerMetre = 624;  // 720 pixels high at 60 degrees
    EXPECT_EQ(render::PickLevel(rough, 5, pixelsPerMetre), 0u);
    size_t last = 0;
    for (float d : {5.0f, 20.0f, 50.0f, 100.0f, 200.0f, 400.0f, 800.0f}) {
        // One colour on level ground: the coarsest level shades exactly the same.
        EXPECT_EQ(render::PickLevel(flat[0], d, pixelsPerMetre), flat[0].levels.size() - 1) << d;
        size_t r = render::PickLevel(rough, d, pixelsPerMetre);
        EXPECT_GE(r, last) << d;
        last = r;
    }
    EXPECT_GT(last, 0u);
    // Shadow layers draw level ground at its coarsest, hills as they are.
    EXPECT_EQ(render::ExactLevel(flat[0]), flat[0].levels.size() - 1);
    EXPECT_EQ(render::ExactLevel(rough), 0u);
}

// Where the hills end in a wall inside the grid, the tile across it still coarsens with distance,
// and its coarsest level is a small part of its full grid.
TEST(TerrainTileLevels, AWallDoesNotHoldItsTileAtFullDetail) {
    auto cut = render::CutHeightGrid(*paintedGrid(65, 65, 41), 65, 65, 32, 5);
    ASSERT_EQ(cut.tiles.size(), 4u);
    const TerrainTile& walled = cut.tiles.back();  // x and z 32..64, walls at 40/41 both ways
    const float pixelsPerMetre = 624;
    EXPECT_GT(render::PickLevel(walled, 200, pixelsPerMetre), 1u);
    EXPECT_LT(walled.levels.back().mesh->triangles.size() * 8, walled.levels.front().mesh->triangles.size());
}

// Far tiles are drawn in blocks, each tile once at most (once in all when all of it is in view),
// and never coarser than it would be drawn on its own.
TEST(TerrainBlocks, StandInForFarTilesWithoutDrawingAnyTwiceOrCoarser) {
    auto grid = paintedGrid(129, 129);
    auto cut = render::CutHeightGrid(*grid, 129, 129, 16, 5);
    ASSERT_FALSE(cut.blocks.empty());
    render::SceneView view;
    auto add = [&](const TerrainTile& t) {
        render::DrawItem& item = view.items.emplace_back();
        item.mesh = t.levels.front().mesh;
        item.bounds = item.mesh->bounds();
        item.tile = &t;
        item.castShadows = !t.isBlock;
    };
    for (const TerrainTile& t : cut.tiles) add(t);
    for (const TerrainTile& b : cut.blocks) add(b);
    const size_t levels = cut.tiles.front().levels.size();
    const float pixelsPerMetre = 624;
    auto distance = [](const Bounds& b, Vector3 eye) {
        return Vector3::Max(Vector3::zero(), Vector3::Max(b.min() - eye, eye - b.max())).magnitude();
    };

    struct View { float back, height; bool wholeGridInView; size_t mostDraws; };
    for (const View& v : {View{5, 3, false, 64}, View{100, 30, true, 40}, View{600, 100, true, 4}}) {
        Vector3 eye{48, v.height, -v.back};
        auto frustum = render::Frustum::fromViewProjection(
            render::viewProjection(eye, Quaternion::identity(), Matrix4x4::Perspective(90, 1.6f, 0.3f, 2000)));
        render::CullLimits limits;
        limits.pixelsPerMetre = pixelsPerMetre;
        render::CameraQueue q;
        render::buildQueue(view, frustum, eye, q, limits);
        EXPECT_LE(q.opaque.size(), v.mostDraws) << "from " << v.back << " m back";
        std::map<const TerrainTile*, size_t> drawnAt;  // the level each drawn item shows
        for (const render::Batch& b : q.opaqueBatches)
            for (size_t i = b.first; i < b.first + b.count; ++i) {
                const TerrainTile& t = *q.opaque[i]->tile;
                for (size_t k = 0; k < t.levels.size(); ++k)
                    if (t.levels[k].mesh == b.mesh) drawnAt[&t] = levels - t.levels.size() + k;
            }
        for (const TerrainTile& tile : cut.tiles) {
            int times = 0;
            for (const TerrainTile* t = &tile; t; t = t->block) {
                auto it = drawnAt.find(t);
                if (it == drawnAt.end()) continue;
                ++times;
                EXPECT_LE(it->second, render::PickLevel(tile, distance(tile.bounds, eye), pixelsPerMetre))
                    << "a tile drawn coarser in its block than alone, from " << v.back << " m back";
            }
            EXPECT_LE(times, 1);
            if (v.wholeGridInView) {
                EXPECT_EQ(times, 1) << "from " << v.back << " m back";
            }
        }
    }
}

using TerrainTileItems = test::HeadlessWorld;

// The terrain component paints its mesh after building it: the tiles drawn must be cut from the
// painted mesh, each its own item and shadow caster, and only those in view drawn.
TEST_F(TerrainTileItems, ATerrainIsDrawnAsPaintedTilesAndOnlyThoseInView) {
    GameObject& go = GameObject::Create("terrain");
    auto& terrain = go.AddComponent<Terrain>();
    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(129);
    data->setSize({256, 10, 256});
    terrain.setTerrainData(data);
    auto whole = go.GetComponent<TerrainMesh>()->mesh();
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->colors.size(), whole->vertices.size());

    render::SceneView view;
    render::collectScene(view);
    std::set<const void*> sources;
    size_t tiles = 0;
    for (const render::DrawItem& item : view.items) {
        ASSERT_TRUE(item.tile);
        sources.insert(item.source);
        const Mesh& m = *item.tile->levels.back().mesh;
        ASSERT_EQ(m.colors.size(), m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i)
            EXPECT_EQ(m.colors[i], whole->colors[sampleIndex(m.vertices[i], 129, {2, 2})]);
        // The tiles cast the shadows; the blocks only stand in for them in a camera's view.
        EXPECT_EQ(item.castShadows, !item.tile->isBlock);
        tiles += !item.tile->isBlock;
    }
    EXPECT_EQ(tiles, 16u);  // 128 cells a side in tiles of 32
    EXPECT_EQ(sources.size(), view.items.size());

    // Low over one corner, looking along +z: the near tiles at full detail, the far ones coarser,
    // those behind left out.
    Vector3 eye{30, 3, 30};
    auto frustum = render::Frustum::fromViewProjection(
        render::viewProjection(eye, Quaternion::identity(), Matrix4x4::Perspective(60, 1.6f, 0.3f, 1000)));
    render::CullLimits limits;
    limits.pixelsPerMetre = 624;
    render::CameraQueue q;
    render::buildQueue(view, frustum, eye, q, limits);
    EXPECT_GT(q.culled, 0);
    ASSERT_FALSE(q.opaqueBatches.empty());
    EXPECT_EQ(q.opaqueBatches.front().mesh, q.opaque[q.opaqueBatches.front().first]->mesh) << "nearest at full detail";
    EXPECT_NE(q.opaqueBatches.back().mesh, q.opaque[q.opaqueBatches.back().first]->mesh) << "farthest coarser";
}

}  // namespace
}  // namespace gorge
