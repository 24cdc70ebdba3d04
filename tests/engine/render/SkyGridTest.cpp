// The sky's cells share their corners: every cell gets its two triangles over its own four
// corners, and no index runs past the corners the shader numbers.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/SkyGrid.h"

namespace gorge::render {
namespace {

TEST(SkyGrid, EachCellIsTwoTrianglesOverItsOwnCorners) {
    for (auto [columns, rows] : {std::pair{1, 1}, std::pair{32, 18}, std::pair{3, 7}}) {
        SCOPED_TRACE(testing::Message() << columns << "x" << rows);
        const std::vector<uint32_t> indices = SkyGrid::Indices(columns, rows);
        ASSERT_EQ(indices.size(), static_cast<size_t>(columns * rows * 6));
        const uint32_t across = columns + 1;
        for (int cell = 0; cell < columns * rows; ++cell) {
            const uint32_t x = cell % columns, y = cell / columns;
            const std::set<uint32_t> corners{y * across + x, y * across + x + 1, (y + 1) * across + x,
                                             (y + 1) * across + x + 1};
            const std::set<uint32_t> used(indices.begin() + cell * 6, indices.begin() + cell * 6 + 6);
            EXPECT_EQ(used, corners) << "cell " << cell;
            // Both triangles hold the cell's diagonal from its first corner to the opposite one.
            EXPECT_EQ(indices[cell * 6], indices[cell * 6 + 3]);
            EXPECT_EQ(indices[cell * 6 + 2], indices[cell * 6 + 4]);
        }
    }
    EXPECT_TRUE(SkyGrid::Indices(0, 5).empty());
}

}  // namespace
}  // namespace gorge::render
