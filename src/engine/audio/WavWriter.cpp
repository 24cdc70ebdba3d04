/*
 * Writes a fixed 44-byte header and then the samples, low byte first whatever the host's byte
 * order. WriteWav takes both size fields from the sample count before it writes anything, so it
 * never has to seek back and patch them.
 */
#include "engine/audio/WavWriter.h"

#include <cstdint>
#include <fstream>

namespace gorge {

namespace {
void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}
}  // namespace

bool WriteWav(const std::string& path, int channels, int rate, const std::vector<short>& samples, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open '" + path + "' for writing";
        return false;
    }
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 4 + 24 + 8 = 36 header bytes follow,
    // then the samples.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * channels * 2));
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (short s : samples) put16(out, static_cast<uint16_t>(s));
    if (!out) {
        error = "writing '" + path + "' failed";
        return false;
    }
    return true;
}

}  // namespace gorge
