#include "services/http/PngDataCheck.h"

#include <zlib.h>

#include <cstdint>

namespace gorge::Http {

namespace {
uint32_t bigEndian(std::string_view s, size_t at) {
    auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Bytes of filtered scanlines a picture of this header needs; interlacing adds a filter byte per
// row of each of its seven passes, so twice the plain size is a safe ceiling for both.
uint64_t rawCeiling(std::string_view ihdr) {
    uint64_t width = bigEndian(ihdr, 0), height = bigEndian(ihdr, 4);
    unsigned depth = static_cast<unsigned char>(ihdr[8]), colourType = static_cast<unsigned char>(ihdr[9]);
    unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    uint64_t rowBytes = (width * channels * depth + 7) / 8 + 1;
    return 2 * height * rowBytes + 1024;
}
}  // namespace

bool pngDataFitsItsSize(std::string_view png, std::string& error) {
    const uint64_t kNoHeader = 0;
    uint64_t ceiling = kNoHeader;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "cannot check the picture's data";
        return false;
    }
    uint64_t inflated = 0;
    bool ended = false;
    const char* problem = nullptr;
    unsigned char sink[16384];
    for (size_t at = 8; !problem && !ended && at + 8 <= png.size();) {
        uint32_t length = bigEndian(png, at);
        std::string_view type = png.substr(at + 4, 4);
        // The decoder would make room for the claimed length before finding the bytes missing.
        if (png.size() - at < 12 || length > png.size() - at - 12) {
            problem = "the picture's chunks claim more bytes than it has";
            break;
        }
        std::string_view data = png.substr(at + 8, length);
        if (type == "IHDR" && length >= 13) ceiling = rawCeiling(data);
        if (type == "IDAT") {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
            z.avail_in = static_cast<uInt>(data.size());
            while (z.avail_in > 0 && !ended) {
                z.next_out = sink;
                z.avail_out = sizeof sink;
                int r = inflate(&z, Z_NO_FLUSH);
                inflated += sizeof sink - z.avail_out;
                if (r == Z_STREAM_END) ended = true;
                else if (r != Z_OK && r != Z_BUF_ERROR) problem = "the picture's data is broken";
                else if (ceiling == kNoHeader || inflated > ceiling)
                    problem = "the picture's data expands beyond what its size needs";
                if (problem || (r == Z_BUF_ERROR && z.avail_out != 0)) break;
            }
        }
        at += 12 + size_t(length);
    }
    inflateEnd(&z);
    if (problem) error = problem;
    return !problem;
}

}  // namespace gorge::Http
