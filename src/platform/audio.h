#pragma once
// Sound: clips, sources that play them, and the listener that hears them.
//
// Clips are WAV (PCM 8/16/24/32-bit, float) or Ogg Vorbis files found through Resources (assets/,
// then the build's generated sounds), decoded once and shared. A clip that cannot be loaded logs
// one error for its path and plays as silence.
//
// Sources play in real time, also while the game is paused (time scale 0). Field changes made
// during a frame reach the device in that frame's audio step (after LateUpdate); Play, Stop and
// PlayOneShot act at once. Without a sound device everything behaves the same, silently.

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class AudioClip {
public:
    // The decoded clip for an asset path; null (after one logged error per path) when it is missing
    // or not a sound file. Repeated loads of one path share the clip.
    static std::shared_ptr<const AudioClip> Load(const AssetPath& path);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }     // 1 or 2
    int frequency() const { return frequency_; }   // samples per second
    int samples() const { return static_cast<int>(pcm_.size()) / channels_; }  // per channel
    float length() const { return float(samples()) / float(frequency_); }      // seconds
    const std::vector<short>& pcm() const { return pcm_; }  // interleaved 16-bit

    AudioClip(std::string name, int channels, int frequency, std::vector<short> pcm);

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<short> pcm_;
};

class AudioSource : public Behaviour {
public:
    AssetPath clip;
    bool loop = false;
    bool playOnAwake = true;  // play `clip` when the component becomes enabled
    float pitch = 1;          // playback rate, 0..3 (1 is the recorded speed)
    float volume = 1;         // 0..1, times the listener volume
    bool mute = false;
    float spatialBlend = 0;   // 0 plays flat (2D); above 0 from the object's position (3D)

    // Plays `clip` from its start; restarts it if it already plays. Changing `clip` while it plays
    // stops it, as the old clip is no longer the source's.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays a clip once over whatever the source plays, at volume x volumeScale, with the source's
    // pitch; it does not change `clip` and is not cut off by Play.
    void PlayOneShot(const AssetPath& oneShotClip, float volumeScale = 1);
    // True while the clip or any of its one-shots still sounds.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

    // Bindable from scene actions: PlayOneShot with the default volume scale.
    void PlayOneShotPath(std::string path) { PlayOneShot(AssetPath{std::move(path)}); }
};

// The ears of the scene: the enabled one on the object of Camera::main() (the camera that renders
// the view) hears; when that object has none, the first enabled one. Its volume is the master
// volume of all sound.
class AudioListener : public Behaviour {
public:
    static float volume();
    static void setVolume(float volume);  // clamped to 0..1; survives scene loads

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gorge
