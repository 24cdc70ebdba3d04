#pragma once
// Decoding clips before they are first played, so that the first Play mid-ride does not stall.

#include <string>

namespace gorge {

class Engine;

// Decodes the clip into the process cache that AudioClip::Load reads. A clip that is missing or
// does not decode is left alone: its first Play reports it, as it always did.
void PreloadClip(const std::string& path);

// Every sound file named by a clip field (an asset path to a .wav or .ogg) of a component of a
// live object.
void PreloadClipsOf(Engine& engine);

}  // namespace gorge
