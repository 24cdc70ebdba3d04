/*
 * Decodes a whole Ogg Vorbis file from memory with stb_vorbis and copies the samples into an
 * AudioClip.
 */
#include <cstdlib>

#include "engine/audio/ClipDecoders.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace gorge {

std::shared_ptr<AudioClip> decodeOgg(const std::string& name, std::string_view bytes, std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) {
        error = "not a readable Ogg Vorbis file";
        return nullptr;
    }
    if (channels < 1 || channels > 2 || rate <= 0) {
        std::free(output);
        error = "unsupported Ogg Vorbis layout (" + std::to_string(channels) + " channels)";
        return nullptr;
    }
    // The decoder counts samples per channel, so 1000 stereo frames give 2000 shorts.
    std::vector<short> pcm(output, output + static_cast<size_t>(frames) * channels);
    // stb_vorbis allocates the output with malloc and leaves it to the caller, so each path that
    // received it has to free it.
    std::free(output);
    return std::make_shared<AudioClip>(name, channels, rate, std::move(pcm));
}

}  // namespace gorge
