#include "engine/render/TerrainTiles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Primitives.h"

namespace gorge::render {

namespace {

// A level may stray this far from the grid's samples on screen before a finer one is drawn: past
// that, hills change shape (at this much only far outlines against the sky move, by a pixel).
// Where its shading strays more than one and a half steps of 8-bit colour, its cells must also
// stay this small on screen, or the slope paint and the light on the slopes blur.
constexpr float kMaxErrorPixels = 3.0f;
constexpr float kShadeTolerance = 1.5f / 255;
constexpr float kMaxCellPixels = 32.0f;
// Closer than this to every sample is on the ground, for a shadow map (metres).
constexpr float kExactError = 1e-4f;
// Skirts hang a little deeper than the worst gap two levels can open.
constexpr float kSkirtMargin = 0.1f;
// A cell rising more than this many times its width is a wall, such as where a generated block of
// heights ends inside a bigger grid. A coarse cell stepping over it leans the wall by its whole
// width, which would keep the tile at full detail; every level keeps the wall's samples instead.
constexpr float kWallSlope = 4.0f;

// The samples a level keeps along one side: every step-th from `first`, the walls' own, and the
// last always, so that neighbouring tiles meet on the same border samples.
std::vector<int> samplesAlong(int first, int last, int step, const std::vector<int>& walls) {
    std::vector<int> s;
    for (int i = first; i < last; i += step) s.push_back(i);
    s.push_back(last);
    for (int i : walls)
        if (i > first && i < last) s.push_back(i);
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

// A tile's sides, for the skirts.
constexpr unsigned kBack = 1, kForward = 2, kLeft = 4, kRight = 8;

struct LevelPlan {
    std::vector<int> xs, zs;
    float gap = 0;  // straight up: what a skirt must hide
    float error = 0;
    float shadeError = 0;
    float cellSpan = 0;
};

class GridCut {
public:
    GridCut(const Mesh& grid, int width) : grid_(grid), width_(width) {}

    size_t index(int x, int z) const { return static_cast<size_t>(z) * width_ + x; }
    const Vector3& vertex(int x, int z) const { return grid_.vertices[index(x, z)]; }

    // The columns (`alongX`) or rows between `first` and `last` that a wall crosses anywhere in the
    // tile's span [across0, across1] the other way: both its sides, and the samples beside them,
    // whose normals the wall turns, so that the cells next to it shade as the grid's do.
    std::vector<int> wallSamples(int first, int last, int across0, int across1, bool alongX, float cell) const {
        std::vector<int> keep;
        for (int i = first; i < last; ++i)
            for (int a = across0; a <= across1; ++a) {
                float rise = alongX ? vertex(i + 1, a).y - vertex(i, a).y : vertex(a, i + 1).y - vertex(a, i).y;
                if (std::fabs(rise) <= kWallSlope * cell) continue;
                for (int k = i - 1; k <= i + 2; ++k) keep.push_back(k);
                break;
            }
        return keep;
    }

    // How far the level's triangles stray from the grid's samples they cover, in height and in
    // shade. Cells split along the same diagonal as the grid's, from (x0, z0) to (x1, z1).
    void measure(LevelPlan& p) const {
        const bool coloured = grid_.colors.size() >= grid_.vertices.size();
        const bool lit = grid_.normals.size() >= grid_.vertices.size();
        for (size_t j = 0; j + 1 < p.zs.size(); ++j)
            for (size_t i = 0; i + 1 < p.xs.size(); ++i) {
                const int x0 = p.xs[i], x1 = p.xs[i + 1], z0 = p.zs[j], z1 = p.zs[j + 1];
                const size_t corner[4] = {index(x0, z0), index(x1, z0), index(x1, z1), index(x0, z1)};
                for (int z = z0; z <= z1; ++z)
                    for (int x = x0; x <= x1; ++x) {
                        float u = float(x - x0) / float(x1 - x0), v = float(z - z0) / float(z1 - z0);
                        // Weights of the corners 00, 10, 11 and 01 on the triangle that holds (u, v).
                        float w[4] = {u >= v ? 1 - u : 1 - v, u >= v ? u - v : 0, u >= v ? v : u, u >= v ? 0 : v - u};
                        size_t at = index(x, z);
                        float h = 0, c[3] = {0, 0, 0};
                        Vector3 n;
                        for (int k = 0; k < 4; ++k) {
                            h += w[k] * grid_.vertices[corner[k]].y;
                            if (coloured) {
                                const Color& ck = grid_.colors[corner[k]];
                                c[0] += w[k] * ck.r, c[1] += w[k] * ck.g, c[2] += w[k] * ck.b;
                            }
                            if (lit) n += grid_.normals[corner[k]] * w[k];
                        }
                        // Off the triangle's plane, not straight up: a coarse cell across a
                        // cliff leans the wall a little, it does not lift the ground by its height.
                        const Vector3& p0 = grid_.vertices[corner[0]];
                        const Vector3& p1 = grid_.vertices[corner[u >= v ? 1 : 2]];
                        const Vector3& p2 = grid_.vertices[corner[u >= v ? 2 : 3]];
                        float up = std::fabs(Vector3::Cross(p1 - p0, p2 - p0).normalized().y);
                        float gap = std::fabs(h - grid_.vertices[at].y);
                        p.gap = std::max(p.gap, gap);
                        p.error = std::max(p.error, gap * up);
                        if (coloured) {
                            const Color& t = grid_.colors[at];
                            p.shadeError = std::max({p.shadeError, std::fabs(c[0] - t.r), std::fabs(c[1] - t.g),
                                                     std::fabs(c[2] - t.b)});
                        }
                        // A turned normal changes the light on the ground by about half as much.
                        if (lit) p.shadeError = std::max(p.shadeError, 0.5f * (n - grid_.normals[at]).magnitude());
                    }
            }
    }

    // The level's cells, appended to `m`, with skirts on the `sides` asked for.
    void append(Mesh& m, const LevelPlan& p, float skirt, unsigned sides) const {
        const int base = static_cast<int>(m.vertices.size());
        const int nx = static_cast<int>(p.xs.size()), nz = static_cast<int>(p.zs.size());
        for (int z : p.zs)
            for (int x : p.xs) copy(m, x, z);
        for (int j = 0; j + 1 < nz; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                int a = base + j * nx + i;
                AddQuadFacing(m, a, a + 1, a + nx + 1, a + nx, Vector3::up());
            }
        auto line = [&](int first, int count, int stride) {
            std::vector<int> v;
            for (int k = 0; k < count; ++k) v.push_back(base + first + k * stride);
            return v;
        };
        if (sides & kBack) addSkirt(m, line(0, nx, 1), skirt, Vector3::back());
        if (sides & kForward) addSkirt(m, line((nz - 1) * nx, nx, 1), skirt, Vector3::forward());
        if (sides & kLeft) addSkirt(m, line(0, nz, nx), skirt, Vector3::left());
        if (sides & kRight) addSkirt(m, line(nx - 1, nz, nx), skirt, Vector3::right());
    }

    // The sides of a level that another tile lies beyond: the grid's own border needs no skirt.
    unsigned innerSides(const LevelPlan& p, int lastX, int lastZ) const {
        return (p.zs.front() > 0 ? kBack : 0u) | (p.zs.back() < lastZ ? kForward : 0u) |
               (p.xs.front() > 0 ? kLeft : 0u) | (p.xs.back() < lastX ? kRight : 0u);
    }

    std::shared_ptr<Mesh> build(const LevelPlan& p, float skirt, int lastX, int lastZ) const {
        auto m = std::make_shared<Mesh>();
        append(*m, p, skirt, innerSides(p, lastX, lastZ));
        m->MarkChanged();
        return m;
    }

private:
    // Every attribute the grid has, so that a tile looks exactly like its part of the whole.
    void copy(Mesh& m, int x, int z) const {
        size_t i = index(x, z);
        m.vertices.push_back(grid_.vertices[i]);
        // As the GPU copy reads them: an attribute counts when it has an entry for every vertex.
        if (grid_.normals.size() >= grid_.vertices.size()) m.normals.push_back(grid_.normals[i]);
        if (grid_.uv.size() >= grid_.vertices.size()) m.uv.push_back(grid_.uv[i]);
        if (grid_.colors.size() >= grid_.vertices.size()) m.colors.push_back(grid_.colors[i]);
    }

    // A strip hanging `depth` below the border vertices, facing out of the tile, with the border's
    // own normals and colours so that where it shows it looks like the ground beside it.
    void addSkirt(Mesh& m, const std::vector<int>& border, float depth, Vector3 out) const {
        int base = static_cast<int>(m.vertices.size());
        for (int v : border) {
            m.vertices.push_back(m.vertices[v] - Vector3::up() * depth);
            if (!m.normals.empty()) m.normals.push_back(m.normals[v]);
            if (!m.uv.empty()) m.uv.push_back(m.uv[v]);
            if (!m.colors.empty()) m.colors.push_back(m.colors[v]);
        }
        for (size_t k = 0; k + 1 < border.size(); ++k) {
            int low = base + static_cast<int>(k);
            AddQuadFacing(m, border[k], border[k + 1], low + 1, low, out);
        }
    }

    const Mesh& grid_;
    int width_;
};

// Blocks of 2^k x 2^k tiles hold the levels from k + 1 on: a block's first level has no more cells
// than one tile's second. Their list is sized before it is filled, since tiles and the blocks of the
// tier below point into it.
void addBlocks(const GridCut& cut, const std::vector<std::vector<LevelPlan>>& plans, int tilesX, int tilesZ,
               float skirt, int lastX, int lastZ, TileSet& set) {
    const int levelCount = static_cast<int>(plans.front().size());
    struct Tier {
        int k, across, along;
        size_t first;
    };
    std::vector<Tier> tiers;
    size_t total = 0;
    for (int k = 1; k + 1 < levelCount && (1 << (k - 1)) < std::max(tilesX, tilesZ); ++k) {
        const int span = 1 << k;
        const int across = (tilesX + span - 1) / span, along = (tilesZ + span - 1) / span;
        tiers.push_back({k, across, along, total});
        total += static_cast<size_t>(across) * along;
    }
    set.blocks.resize(total);
    for (const Tier& t : tiers) {
        const int span = 1 << t.k;
        for (int bz = 0; bz < t.along; ++bz)
            for (int bx = 0; bx < t.across; ++bx) {
                TerrainTile& b = set.blocks[t.first + static_cast<size_t>(bz) * t.across + bx];
                b.isBlock = true;
                const int x0 = bx * span, x1 = std::min(tilesX, x0 + span), z0 = bz * span, z1 = std::min(tilesZ, z0 + span);
                for (int level = t.k + 1; level < levelCount; ++level) {
                    auto m = std::make_shared<Mesh>();
                    TileLevel whole{m};
                    for (int tz = z0; tz < z1; ++tz)
                        for (int tx = x0; tx < x1; ++tx) {
                            const size_t i = static_cast<size_t>(tz) * tilesX + tx;
                            const LevelPlan& p = plans[i][level];
                            // A neighbour in the block is drawn at the same level: where its border
                            // samples are this tile's, the two meet exactly and need no skirt.
                            unsigned sides = cut.innerSides(p, lastX, lastZ);
                            if (tx > x0 && plans[i - 1][level].zs == p.zs) sides &= ~kLeft;
                            if (tx + 1 < x1 && plans[i + 1][level].zs == p.zs) sides &= ~kRight;
                            if (tz > z0 && plans[i - tilesX][level].xs == p.xs) sides &= ~kBack;
                            if (tz + 1 < z1 && plans[i + tilesX][level].xs == p.xs) sides &= ~kForward;
                            cut.append(*m, p, skirt, sides);
                            whole.error = std::max(whole.error, p.error);
                            whole.shadeError = std::max(whole.shadeError, p.shadeError);
                            whole.cellSpan = std::max(whole.cellSpan, p.cellSpan);
                        }
                    m->MarkChanged();
                    b.levels.push_back(std::move(whole));
                }
                // Its parts: the tiles, or the blocks of the tier below, which are 2 x 2 to a block.
                Vector3 lo = Vector3::one() * 1e30f, hi = Vector3::one() * -1e30f;
                auto take = [&](TerrainTile& part) {
                    part.block = &b;
                    lo = Vector3::Min(lo, part.bounds.min());
                    hi = Vector3::Max(hi, part.bounds.max());
                };
                if (t.k == 1) {
                    for (int tz = z0; tz < z1; ++tz)
                        for (int tx = x0; tx < x1; ++tx) take(set.tiles[static_cast<size_t>(tz) * tilesX + tx]);
                } else {
                    const Tier& below = *(&t - 1);
                    for (int cz = 2 * bz; cz < std::min(below.along, 2 * bz + 2); ++cz)
                        for (int cx = 2 * bx; cx < std::min(below.across, 2 * bx + 2); ++cx)
                            take(set.blocks[below.first + static_cast<size_t>(cz) * below.across + cx]);
                }
                b.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
            }
    }
}

// Within the error on screen and, unless it shades as the grid does, with cells small on screen.
bool fits(const TileLevel& level, float pixels) {
    bool blurs = level.shadeError > kShadeTolerance && level.cellSpan * pixels > kMaxCellPixels;
    return level.error * pixels <= kMaxErrorPixels && !blurs;
}

}  // namespace

TileSet CutHeightGrid(const Mesh& grid, int width, int length, int tileCells, int levelCount) {
    if (width < 2 || length < 2 || tileCells < 1 || levelCount < 1 ||
        grid.vertices.size() != static_cast<size_t>(width) * length)
        return {};
    GridCut cut(grid, width);
    const float cellX = cut.vertex(1, 0).x - cut.vertex(0, 0).x, cellZ = cut.vertex(0, 1).z - cut.vertex(0, 0).z;
    const float cell = std::max(cellX, cellZ);
    const int lastX = width - 1, lastZ = length - 1;

    std::vector<std::vector<LevelPlan>> plans;
    float worstGap = 0;
    for (int z0 = 0; z0 < lastZ; z0 += tileCells)
        for (int x0 = 0; x0 < lastX; x0 += tileCells) {
            int x1 = std::min(lastX, x0 + tileCells), z1 = std::min(lastZ, z0 + tileCells);
            std::vector<LevelPlan>& levels = plans.emplace_back();
            const std::vector<int> wallsX = cut.wallSamples(x0, x1, z0, z1, true, cellX);
            const std::vector<int> wallsZ = cut.wallSamples(z0, z1, x0, x1, false, cellZ);
            for (int k = 0, step = 1; k < levelCount && step <= tileCells; ++k, step *= 2) {
                LevelPlan p{samplesAlong(x0, x1, step, wallsX), samplesAlong(z0, z1, step, wallsZ)};
                if (k > 0) cut.measure(p);
                p.cellSpan = cell * float(step);
                worstGap = std::max(worstGap, p.gap);
                levels.push_back(std::move(p));
            }
        }
    // One depth for every skirt: two neighbours' gap is at most the sum of their own.
    const float skirt = 2 * worstGap + kSkirtMargin;
    TileSet set;
    set.tiles.reserve(plans.size());
    for (const std::vector<LevelPlan>& levels : plans) {
        TerrainTile& tile = set.tiles.emplace_back();
        for (const LevelPlan& p : levels) tile.levels.push_back({cut.build(p, skirt, lastX, lastZ), p.error, p.shadeError, p.cellSpan});
        tile.bounds = tile.levels.front().mesh->bounds();
    }
    const int tilesX = (lastX + tileCells - 1) / tileCells, tilesZ = (lastZ + tileCells - 1) / tileCells;
    addBlocks(cut, plans, tilesX, tilesZ, skirt, lastX, lastZ, set);
    return set;
}

size_t PickLevel(const TerrainTile& tile, float distance, float pixelsPerMetre) {
    if (distance <= 0 || pixelsPerMetre <= 0) return 0;
    const float pixels = pixelsPerMetre / distance;
    size_t pick = 0;
    while (pick + 1 < tile.levels.size() && fits(tile.levels[pick + 1], pixels)) ++pick;
    return pick;
}

bool DrawsWhole(const TerrainTile& block, float distance, float pixelsPerMetre) {
    return distance > 0 && pixelsPerMetre > 0 && !block.levels.empty() && fits(block.levels.front(), pixelsPerMetre / distance);
}

size_t ExactLevel(const TerrainTile& tile) {
    size_t pick = 0;
    while (pick + 1 < tile.levels.size() && tile.levels[pick + 1].error < kExactError) ++pick;
    return pick;
}

}  // namespace gorge::render
