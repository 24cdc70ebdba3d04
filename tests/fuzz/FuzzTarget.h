#pragma once
// The entry points every fuzz target defines, as libFuzzer names them. The same targets link with
// libFuzzer (scripts/fuzz.sh, clang) or with ReplayMain.cpp, which runs the corpus and a fixed set
// of mutations of it in the test suite.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace gorge::fuzz {

inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A property that must hold for every input; breaking it is a finding like a crash.
inline void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace gorge::fuzz
