#pragma once
// A multiply-xorshift hash over the words of plain values: enough to tell whether what a frame
// would draw changed. It runs over every draw item each frame (thousands in a stone field), so it
// takes eight bytes a step.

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
        for (float v : m.m) {
            double d = static_cast<double>(v) * 1e4;
            // Rounded half away from zero, inline; NaN and the absurdly far all hash alike.
            add(std::fabs(d) < 1e18 ? static_cast<long long>(d + (d < 0 ? -0.5 : 0.5)) : 0LL);
        }
    }
    uint64_t value() const { return h_; }

private:
    void addBytes(const unsigned char* p, size_t n) {
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        if (n > 0) {
            uint64_t tail = 0;
            std::memcpy(&tail, p, n);
            mix(tail ^ (static_cast<uint64_t>(n) << 56));
        }
    }
    void mix(uint64_t word) {
        h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace gorge::render
