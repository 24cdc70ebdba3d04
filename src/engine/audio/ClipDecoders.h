#pragma once
// Sound file decoding into interleaved 16-bit PCM.

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"

namespace gorge {

// RIFF WAVE: PCM 8/16/24/32-bit and 32-bit float, mono or stereo. Null with the reason in `error`.
std::shared_ptr<AudioClip> decodeWav(const std::string& name, std::string_view bytes, std::string& error);
// Ogg Vorbis, mono or stereo.
std::shared_ptr<AudioClip> decodeOgg(const std::string& name, std::string_view bytes, std::string& error);

}  // namespace gorge
