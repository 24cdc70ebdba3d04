// Clip loading and the process-wide clip cache.

#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipDecoders.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace gorge {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<short> pcm)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), pcm_(std::move(pcm)) {}

namespace {
// Failures are remembered too, so that a missing clip is reported once and not every Play.
std::map<std::string, std::shared_ptr<const AudioClip>>& cache() {
    // A null value marks a path that failed to load. Nothing removes entries, so a decoded clip
    // keeps one address for the rest of the process, which OpenAlAudio uses as its buffer key.
    static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    return clips;
}

// The first four bytes choose the decoder, not the extension: a .wav file that starts with OggS is
// decoded as Ogg, and anything else, even an empty read, goes to decodeWav.
std::shared_ptr<const AudioClip> decodeFile(const std::string& path, const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string data = bytes.str();
    if (data.size() >= 4 && data.compare(0, 4, "OggS") == 0) return decodeOgg(path, data, error);
    return decodeWav(path, data, error);
}

std::shared_ptr<const AudioClip> loadUncached(const std::string& path) {
    auto file = Resources::Find(path);
    if (!file) {
        Log::Error("Audio", "the clip '" + path + "' was not found; it plays as silence");
        return nullptr;
    }
    std::string error;
    auto clip = decodeFile(path, *file, error);
    if (!clip) Log::Error("Audio", "the clip '" + path + "' cannot be played (" + error + "); it plays as silence");
    return clip;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const AssetPath& path) {
    if (path.empty()) return nullptr;
    auto it = cache().find(path.path);
    // The lookup comes first because the arguments of emplace are evaluated even when the key
    // exists, which would decode the file on every call.
    if (it == cache().end()) it = cache().emplace(path.path, loadUncached(path.path)).first;
    return it->second;
}

void PreloadClip(const std::string& path) {
    if (path.empty() || cache().count(path)) return;
    auto file = Resources::Find(path);
    if (!file) return;
    std::string error;
    // Only a success is stored: a cached null would make Load return silence without ever logging
    // the reason.
    if (auto clip = decodeFile(path, *file, error)) cache().emplace(path, std::move(clip));
}

}  // namespace gorge
