/*
 * Maps each AudioSource that has played to one reusable main voice and a list of one-shot voices,
 * on a backend picked by create. Play calls load the clip through the cache and start a voice;
 * lateUpdate then sends the listener and the sources' current fields to the backend, frees
 * finished one-shots and advances time. The map is keyed by source address, so a source must be
 * released before it dies. A recording is written out when the system is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/ClipCache.h"
#include "engine/audio/DeviceOnFirstVoice.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/audio/WavWriter.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/time.h"

namespace gorge {

namespace {
AudioSystem* current = nullptr;
constexpr int kRecordingRate = 44100;

// The variable exists for its initializer, which registers the factory during static
// initialization.
[[maybe_unused]] const bool registered = registerModuleFactory(50, "Audio", [](const RuntimeOptions& o) {
    return std::unique_ptr<EngineModule>(AudioSystem::create(o));
});

// One-shots never loop, whatever the source does; they pass their volume scale.
VoiceParams paramsOf(const AudioSource& s, float volumeScale, bool oneShot) {
    VoiceParams p;
    p.loop = s.loop && !oneShot;
    p.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 3.0f) : 1.0f;
    // A muted source keeps its voice running at gain 0, so unmuting it resumes in the middle of
    // the clip. The product is clamped, not the factors: volume 0.5 with scale 3 gives 1.5, then
    // 1.
    p.gain = s.mute || !std::isfinite(s.volume) ? 0.0f : std::clamp(s.volume * volumeScale, 0.0f, 1.0f);
    p.spatial = s.spatialBlend > 0;
    if (p.spatial) p.position = s.transform().position();
    return p;
}
}  // namespace

void AudioSystem::ReportOnce(LogLevel level, const std::string& line) {
    static bool reported = false;
    if (!reported) Log::Write(level, "Audio", line);
    reported = true;
}

std::unique_ptr<AudioSystem> AudioSystem::create(const RuntimeOptions& options) {
    if (!options.headless && options.recordAudioFile.empty())
        return std::make_unique<AudioSystem>(std::make_unique<DeviceOnFirstVoice>());
    std::string why;
    if (!options.recordAudioFile.empty()) {
        // Recorded runs mix on the loopback at a rate one can hear, whatever else they do.
        if (auto loopback = OpenAlAudio::open(OpenAlAudio::Output::Loopback, why, kRecordingRate)) {
            ReportOnce(LogLevel::Info, "recording the mixed sound to " + options.recordAudioFile);
            loopback->keepRendered();
            // Taken before the move, which empties loopback. The system owns the backend, so this
            // pointer is valid as long as backend_ is.
            OpenAlAudio* recorder = loopback.get();
            auto system = std::make_unique<AudioSystem>(std::move(loopback));
            system->recorder_ = recorder;
            system->recordPath_ = options.recordAudioFile;
            return system;
        }
        // A failed recording falls through to NullAudio even when the run has a window.
        Log::Error("Audio", "cannot record the sound to " + options.recordAudioFile + ": " + why);
    }
    if (options.headless) ReportOnce(LogLevel::Info, "headless run: sound is not mixed; voices keep time with the frames");
    else ReportOnce(LogLevel::Warning, why + "; the game runs without sound");
    return std::make_unique<AudioSystem>(std::make_unique<NullAudio>());
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) { current = this; }

AudioSystem::~AudioSystem() {
    // Must happen while backend_ is alive, as recorder_ points to the same object.
    if (recorder_) writeRecording();
    for (auto& [source, v] : sources_) {
        backend_->destroyVoice(v.main);
        for (auto& o : v.oneShots) backend_->destroyVoice(o.voice);
    }
    // A system made later may have taken over current; clearing it then would cut the sources off
    // from that one.
    if (current == this) current = nullptr;
}

AudioSystem* AudioSystem::instance() { return current; }

void AudioSystem::sceneLoaded() {
    if (Engine* engine = Engine::currentOrNull()) PreloadClipsOf(*engine);
}

void AudioSystem::writeRecording() {
    std::string error;
    if (!WriteWav(recordPath_, 2, recorder_->loopbackRate(), recorder_->rendered(), error))
        Log::Error("Audio", "cannot write the recorded sound: " + error);
}

// Creates the entry when there is none, so only the paths that start a sound use it; the others
// use find and leave the map as it is.
AudioSystem::Voices& AudioSystem::voicesOf(const AudioSource& s) { return sources_[&s]; }

AudioBackend::Voice AudioSystem::newVoice() {
    AudioBackend::Voice v = backend_->createVoice();
    if (v == AudioBackend::kNoVoice && !warnedNoVoice_) {
        Log::Warn("Audio", "the sound device has no voice left; further sounds are dropped");
        warnedNoVoice_ = true;
    }
    return v;
}

// The main voice is created once and reused, so a second Play restarts the sound instead of
// layering it. A clip that does not load still ends the old sound.
void AudioSystem::play(AudioSource& s) {
    Voices& v = voicesOf(s);
    auto clip = AudioClip::Load(s.clip);
    if (v.main == AudioBackend::kNoVoice && clip) v.main = newVoice();
    backend_->stop(v.main);
    v.mainClip = s.clip;
    if (clip) backend_->start(v.main, clip, paramsOf(s, 1, false));
}

void AudioSystem::stop(AudioSource& s) {
    auto it = sources_.find(&s);
    if (it == sources_.end()) return;
    backend_->stop(it->second.main);
    // One-shot voices are destroyed because each belongs to a single sound; the main voice is only
    // stopped and waits for the next Play.
    for (auto& o : it->second.oneShots) backend_->destroyVoice(o.voice);
    it->second.oneShots.clear();
}

void AudioSystem::playOneShot(AudioSource& s, const AssetPath& clipPath, float volumeScale) {
    auto clip = AudioClip::Load(clipPath);
    if (!clip) return;
    // Each one-shot gets its own voice, so several can overlap on one source. When none is left,
    // the shot is dropped before the source gets an entry.
    AudioBackend::Voice voice = newVoice();
    if (voice == AudioBackend::kNoVoice) return;
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    voicesOf(s).oneShots.push_back(OneShot{voice, scale});
    backend_->start(voice, clip, paramsOf(s, scale, true));
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
    auto it = sources_.find(&s);
    if (it == sources_.end()) return false;
    if (backend_->state(it->second.main).playing) return true;
    return std::any_of(it->second.oneShots.begin(), it->second.oneShots.end(),
                       [&](const OneShot& o) { return backend_->state(o.voice).playing; });
}

void AudioSystem::release(const AudioSource& s) {
    auto it = sources_.find(&s);
    if (it == sources_.end()) return;
    backend_->destroyVoice(it->second.main);
    for (auto& o : it->second.oneShots) backend_->destroyVoice(o.voice);
    sources_.erase(it);
}

std::vector<VoiceState> AudioSystem::voices(const AudioSource& s) const {
    std::vector<VoiceState> out;
    auto it = sources_.find(&s);
    if (it == sources_.end()) return out;
    if (it->second.main != AudioBackend::kNoVoice) out.push_back(backend_->state(it->second.main));
    for (auto& o : it->second.oneShots) out.push_back(backend_->state(o.voice));
    return out;
}

void AudioSystem::addListener(AudioListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AudioSystem::removeListener(const AudioListener& l) { std::erase(listeners_, &l); }

const AudioListener* AudioSystem::hearingListener() const {
    // The main camera is the one that renders the view, headless or not.
    if (Ref<Camera> cam = Camera::main())
        for (const AudioListener* l : listeners_)
            if (&l->gameObject() == &cam->gameObject()) return l;
    // Without a listener on the main camera's object, the one enabled earliest hears.
    return listeners_.empty() ? nullptr : listeners_.front();
}

void AudioSystem::lateUpdate() {
    if (const AudioListener* l = hearingListener()) {
        const Transform& t = l->transform();
        backend_->setListener(t.position(), t.forward(), t.up(), AudioListener::volume());
    } else {
        backend_->setListener(Vector3(), Vector3::forward(), Vector3::up(), AudioListener::volume());
    }

    for (auto& [source, v] : sources_) {
        const AudioSource& s = *source;
        // A new clip set while the old one plays ends the old one; Play starts the new one.
        if (!(s.clip == v.mainClip)) backend_->stop(v.main);
        backend_->setParams(v.main, paramsOf(s, 1, false));
        // A one-shot that ends during advance is freed here on the next frame. Its voice has to be
        // destroyed before its entry goes, because the entry holds the only record of the voice
        // number.
        std::erase_if(v.oneShots, [&](const OneShot& o) {
            if (backend_->state(o.voice).playing) return false;
            backend_->destroyVoice(o.voice);
            return true;
        });
        for (auto& o : v.oneShots) backend_->setParams(o.voice, paramsOf(s, o.volumeScale, true));
    }
    // Comes last so that this frame's mix uses the positions, gains and stops sent above.
    backend_->advance(Time::unscaledDeltaTime());
}

}  // namespace gorge
