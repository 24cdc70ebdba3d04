/*
 * Turns the bytes of a RIFF WAVE file into the 16-bit PCM of an AudioClip. decodeWav first walks
 * the chunks, noting the format fields and where the sample data lies, and judges them only after
 * the walk, so the chunks may come in either order. It then converts sample by sample through
 * sampleAt. Multi-byte values are put together from single bytes, so host byte order and alignment
 * do not matter. A refusal returns null with the reason in `error`.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/ClipDecoders.h"

namespace gorge {

namespace {
uint32_t le32(const char* p) {
    auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | u[1] << 8 | u[2] << 16 | uint32_t(u[3]) << 24;
}
uint16_t le16(const char* p) {
    auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | u[1] << 8);
}

short sampleAt(const char* p, int bits, bool isFloat) {
    auto* u = reinterpret_cast<const unsigned char*>(p);
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // The clamp below would let a NaN through, and rounding one has no defined result;
        // infinities become silence too.
        if (!std::isfinite(f)) f = 0;
        return static_cast<short>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 128 gives 0, 255 gives 32512 and 0 gives -32768.
        case 8: return static_cast<short>((int(u[0]) - 128) << 8);
        case 16: return static_cast<short>(le16(p));
        case 24: return static_cast<short>(u[1] | u[2] << 8);
        default: return static_cast<short>(u[2] | u[3] << 8);  // 32-bit: keep the top 16 bits
    }
}
}  // namespace

std::shared_ptr<AudioClip> decodeWav(const std::string& name, std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::string_view data;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string_view id = bytes.substr(at, 4);
        uint32_t size = le32(bytes.data() + at + 4);
        size_t body = at + 8;
        size_t available = std::min<size_t>(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            const char* f = bytes.data() + body;
            format = le16(f);
            channels = le16(f + 2);
            rate = static_cast<int>(le32(f + 4));
            bits = le16(f + 14);
            if (format == 0xFFFE && available >= 26) format = le16(f + 24);  // extensible: the sub-format
        } else if (id == "data") {
            data = bytes.substr(body, available);  // a truncated file keeps what it has
            haveData = true;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6 bytes.
        at = body + size + (size & 1);
    }
    bool isFloat = format == 3;
    if (!(format == 1 || (isFloat && bits == 32))) {
        error = "unsupported WAV sample format " + std::to_string(format);
        return nullptr;
    }
    if (channels < 1 || channels > 2 || rate <= 0 || rate > 384000 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported WAV layout (" + std::to_string(channels) + " channels, " + std::to_string(bits) + " bits)";
        return nullptr;
    }
    if (!haveData) {
        error = "WAV file without a data chunk";
        return nullptr;
    }
    size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    size_t frames = data.size() / frameBytes;
    std::vector<short> pcm(frames * channels);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = sampleAt(data.data() + i * (bits / 8), bits, isFloat);
    return std::make_shared<AudioClip>(name, channels, rate, std::move(pcm));
}

}  // namespace gorge
