#pragma once
// The audio module: owns the sound device and the voices of every AudioSource, and once per frame
// (the modules' lateUpdate, after every LateUpdate) moves the listener to its object, sends the
// sources' changed fields to the device and lets a device that does not run in real time catch up.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Runtime.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace gorge {

class AudioSystem final : public EngineModule {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // With a window: the default output device, opened with the first voice. A run that records
    // its sound: OpenAL's loopback, kept. Otherwise (headless, or no device opens) nobody listens:
    // NullAudio keeps the voices' time without mixing a sample. Which one it is gets logged once
    // per process (ReportOnce).
    static std::unique_ptr<AudioSystem> create(const RuntimeOptions& options);
    static void ReportOnce(LogLevel level, const std::string& line);
    static AudioSystem* instance();

    const char* moduleName() const override { return "Audio"; }
    void lateUpdate() override;
    // Decodes the clips the new scene's components name, so that none is decoded mid-game.
    void sceneLoaded() override;

    AudioBackend& backend() { return *backend_; }

    // ----- for AudioSource and AudioListener -----
    void play(AudioSource& s);
    void stop(AudioSource& s);
    void playOneShot(AudioSource& s, const AssetPath& clip, float volumeScale);
    bool isPlaying(const AudioSource& s) const;
    void release(const AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(const AudioListener& l);

    // The listener that hears now (null when the scene has none).
    const AudioListener* hearingListener() const;
    // The device's view of a source: its main voice first (if it ever played), then the one-shots.
    std::vector<VoiceState> voices(const AudioSource& s) const;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float volumeScale;
    };
    struct Voices {
        AudioBackend::Voice main = AudioBackend::kNoVoice;
        AssetPath mainClip;  // what the main voice was started with
        std::vector<OneShot> oneShots;
    };
    Voices& voicesOf(const AudioSource& s);
    AudioBackend::Voice newVoice();
    void writeRecording();

    std::unique_ptr<AudioBackend> backend_;
    // A run that records its sound: the loopback that keeps it, and the WAV file it goes to.
    class OpenAlAudio* recorder_ = nullptr;
    std::string recordPath_;
    std::unordered_map<const AudioSource*, Voices> sources_;
    std::vector<AudioListener*> listeners_;  // enabled ones, in the order they were enabled
    bool warnedNoVoice_ = false;
};

}  // namespace gorge
