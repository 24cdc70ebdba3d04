#pragma once
// FNV-1a over the bytes of plain values: enough to tell whether what a frame would draw changed.

#include <cstdint>
#include <cstring>
#include <string>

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
    uint64_t value() const { return h_; }

private:
    void addBytes(const unsigned char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace gorge::render
