#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace gorge::detail {

void AssertionFailed(const char* condition, const char* what, const char* file, int line) {
    // Straight to stderr: the log may be what is broken.
    std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, what, condition);
    std::abort();
}

}  // namespace gorge::detail
