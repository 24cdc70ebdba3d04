/*
 * Writes WAV files byte by byte and lends Resources a temporary folder holding two of them.
 * wavBytes encodes the samples first, because the sizes in the headers depend on them, then joins
 * the chunks. TestClipFolder swaps the process-wide generated folder and names its own after the
 * process id, so one instance should live at a time in a process.
 */
#include "engine/audio/TestClips.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/resources.h"

namespace gorge::test {

namespace {
// Appends the low bytes of v, lowest first: 0x1234 in 2 bytes gives 34 12. Negative samples arrive
// as two's complement, so cutting them to 2 or 3 bytes keeps their value.
void put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
}  // namespace

// Samples are interleaved and lie between -1 and 1. Format 3 writes 4-byte floats whatever bits
// says, so bits must be 32 there to match the header.
std::string wavBytes(int channels, int rate, int bits, const std::vector<double>& samples, int format) {
    std::string data;
    for (double s : samples) {
        if (format == 3) {
            float f = static_cast<float>(s);
            uint32_t u;
            std::memcpy(&u, &f, 4);
            put(data, u, 4);
        } else if (bits == 8) {
            put(data, static_cast<uint32_t>(std::lround(s * 127 + 128)), 1);
        } else {
            auto v = static_cast<int32_t>(std::lround(s * (std::pow(2.0, bits - 1) - 1)));
            put(data, static_cast<uint32_t>(v), bits / 8);
        }
    }
    std::string fmt;
    put(fmt, static_cast<uint32_t>(format), 2);
    put(fmt, channels, 2);
    put(fmt, rate, 4);
    put(fmt, rate * channels * bits / 8, 4);
    put(fmt, channels * bits / 8, 2);
    put(fmt, bits, 2);
    if (format == 0xFFFE) {
        put(fmt, 22, 2);    // extension size
        put(fmt, bits, 2);  // valid bits
        put(fmt, 0, 4);     // channel mask
        put(fmt, 1, 2);     // sub-format: PCM, then the rest of the GUID
        fmt.append(14, '\0');
    }
    std::string out = "RIFF";
    // The size of what follows this field: with a 16-byte fmt and 100 data bytes, 4 + 8 + 16 + 8 +
    // 100 = 136.
    put(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
    out += "WAVEfmt ";
    put(out, static_cast<uint32_t>(fmt.size()), 4);
    out += fmt;
    out += "data";
    put(out, static_cast<uint32_t>(data.size()), 4);
    out += data;
    return out;
}

TestClipFolder::TestClipFolder() {
    namespace fs = std::filesystem;
    dir_ = (fs::temp_directory_path() / ("gorge_clips_" + std::to_string(::getpid()))).string();
    fs::create_directories(fs::path(dir_) / "t");
    auto tone = [](int frames, int channels) {
        std::vector<double> s;
        // The integer division i / channels gives both channels of a frame the same value.
        for (int i = 0; i < frames * channels; ++i) s.push_back(0.5 * std::sin(i / channels * 0.1));
        return s;
    };
    std::ofstream(fs::path(dir_) / "t" / "half.wav", std::ios::binary) << wavBytes(1, 22050, 16, tone(11025, 1));
    std::ofstream(fs::path(dir_) / "t" / "short.wav", std::ios::binary) << wavBytes(2, 44100, 16, tone(8820, 2));
    previous_ = Resources::generatedDir();
    Resources::setGeneratedDir(dir_);
}

TestClipFolder::~TestClipFolder() {
    // Restored before the folder is deleted, so that Resources is not left pointing at it.
    Resources::setGeneratedDir(previous_);
    std::filesystem::remove_all(dir_);
}

}  // namespace gorge::test
