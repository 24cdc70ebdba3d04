// The frame signature's hash: a pose that trembles by nanometres is the same frame, one moved by
// a millimetre is not, on either side of zero; bytes that do not fill a word still count.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Hasher.h"

namespace gorge::render {
namespace {

uint64_t poseHash(Vector3 position) {
    Hasher h;
    h.addPose(Matrix4x4::TRS(position, Quaternion::identity(), {1, 1, 1}));
    return h.value();
}

TEST(Hasher, PosesCountToATenthOfAMillimetre) {
    for (float x : {2.5f, -2.5f, 0.0f}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(poseHash({x, 1, 0}), poseHash({x + 1e-6f, 1, 0}));
        EXPECT_NE(poseHash({x, 1, 0}), poseHash({x + 1e-3f, 1, 0}));
        EXPECT_NE(poseHash({x, 1, 0}), poseHash({x - 1e-3f, 1, 0}));
    }
    // Nothing sensible to draw, but hashing it must not be undefined.
    EXPECT_EQ(poseHash({std::numeric_limits<float>::quiet_NaN(), 0, 0}), poseHash({std::numeric_limits<float>::infinity(), 0, 0}));
}

TEST(Hasher, EveryByteOfAValueCounts) {
    auto of = [](const std::string& s) {
        Hasher h;
        h.add(s);
        return h.value();
    };
    EXPECT_NE(of("stone"), of("stonf"));
    EXPECT_NE(of("textures/rock_a.png"), of("textures/rock_b.png"));
    EXPECT_NE(of(""), of(std::string(1, '\0')));
    EXPECT_EQ(of("sky"), of("sky"));
}

}  // namespace
}  // namespace gorge::render
