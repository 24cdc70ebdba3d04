#pragma once
// Checks of the engine's own invariants, in debug builds only. A broken one is a bug in the
// engine: bad scenes, settings and calls from game code are errors with a message, never these.

#ifdef NDEBUG
#define GORGE_ASSERT(condition, what) ((void)0)
#else
#define GORGE_ASSERT(condition, what) \
    ((condition) ? (void)0 : ::gorge::detail::AssertionFailed(#condition, what, __FILE__, __LINE__))
#endif

namespace gorge::detail {
[[noreturn]] void AssertionFailed(const char* condition, const char* what, const char* file, int line);
}  // namespace gorge::detail
