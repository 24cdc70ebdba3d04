#pragma once
// Component-wise closeness of vectors, with the failing component named by gtest.

#include <gtest/gtest.h>

#include "platform/math.h"

namespace gorge::test {

inline void expectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace gorge::test
