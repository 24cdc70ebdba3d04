#pragma once
// FNV-1a over the bytes of plain values: enough to tell whether what a frame would draw changed.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/math.h"

namespace gorge::render {

class Hasher {
public:
    template <class T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        addBytes(bytes, sizeof(T));
    }
    void add(const std::string& s) {
        add(s.size());
        addBytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    }
    // A pose, to a tenth of a millimetre: physics leaves resting bodies trembling by a few
    // nanometres, which no pixel shows, and those must not count as a change.
    void addPose(const Matrix4x4& m) {
        for (float v : m.m) add(static_cast<long long>(std::llround(static_cast<double>(v) * 1e4)));
    }
    uint64_t value() const { return h_; }

private:
    void addBytes(const unsigned char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace gorge::render
