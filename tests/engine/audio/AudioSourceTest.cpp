// AudioSource and AudioListener on both silent backends: the null device and OpenAL's loopback
// device, which runs the real OpenAL path and keeps time with the frames.

#include <gtest/gtest.h>

#include "engine/audio/TestClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/core/Engine.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"

namespace gorge {
namespace {

enum class Backend { Null, OpenAlLoopback };

class AudioSourceOn : public ::testing::TestWithParam<Backend> {
protected:
    AudioSourceOn() {
        Log::setQuiet(true);
        listener_ = Log::AddListener([this](LogLevel level, std::string_view, std::string_view msg) {
            if (level == LogLevel::Error) errors.emplace_back(msg);
        });
        std::unique_ptr<AudioBackend> backend;
        if (GetParam() == Backend::Null) {
            backend = std::make_unique<NullAudio>();
        } else {
            std::string why;
            backend = OpenAlAudio::open(OpenAlAudio::Output::Loopback, why, 8000);
            if (!backend) ADD_FAILURE() << why;
        }
        if (backend) engine.addModule(std::make_unique<AudioSystem>(std::move(backend)));
        engine.loadSceneFromText("audio", R"({"objects": [{"name": "speaker", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})");
        source = GameObject::Find("speaker")->GetComponent<AudioSource>().get();
    }
    ~AudioSourceOn() override {
        Log::RemoveListener(listener_);
        Log::setQuiet(false);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.frame(0.02f);
    }
    std::vector<VoiceState> voices() { return AudioSystem::instance()->voices(*source); }

    test::TestClipFolder clips;
    Engine engine;
    AudioSource* source = nullptr;
    std::vector<std::string> errors;

private:
    int listener_ = -1;
};

TEST_P(AudioSourceOn, PlaysToTheEndOrStopsWhenTold) {
    source->clip = {"t/half.wav"};
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    run(0.3f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(voices()[0].offsetSeconds, 0.2f);
    run(0.3f);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    run(0.1f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(errors.empty());
}

TEST_P(AudioSourceOn, KeepsPlayingInRealTimeWhileTheGameIsPaused) {
    source->clip = {"t/half.wav"};
    source->Play();
    Time::setTimeScale(0);
    run(0.3f);
    EXPECT_GT(voices()[0].offsetSeconds, 0.2f);
    run(0.3f);
    Time::setTimeScale(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceOn, PlayAgainRestartsFromTheBeginning) {
    source->clip = {"t/half.wav"};
    source->Play();
    run(0.3f);
    source->Play();
    run(0.3f);
    EXPECT_TRUE(source->isPlaying());  // 0.6 s after the first start, but only 0.3 s after the second
}

TEST_P(AudioSourceOn, LoopsUntilStopped) {
    source->clip = {"t/half.wav"};
    source->loop = true;
    source->Play();
    run(1.7f);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_TRUE(voices()[0].loop);
    EXPECT_LT(voices()[0].offsetSeconds, 0.5f);
    // Turning the loop off lets the current pass finish.
    source->loop = false;
    run(0.6f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceOn, PitchAndVolumeReachTheDevice) {
    source->clip = {"t/half.wav"};
    source->pitch = 2;
    source->volume = 0.25f;
    source->Play();
    EXPECT_FLOAT_EQ(voices()[0].pitch, 2);
    EXPECT_FLOAT_EQ(voices()[0].gain, 0.25f);
    run(0.3f);  // twice the speed: the half second is over
    EXPECT_FALSE(source->isPlaying());

    source->pitch = 7;  // out of range: clamped
    source->volume = 0.5f;
    source->Play();
    source->volume = 0.75f;
    source->mute = false;
    run(0.02f);
    EXPECT_FLOAT_EQ(voices()[0].pitch, 3);
    EXPECT_FLOAT_EQ(voices()[0].gain, 0.75f);
    source->mute = true;
    run(0.02f);
    EXPECT_FLOAT_EQ(voices()[0].gain, 0);

    // Pitch 0 holds the clip where it is (an engine layer waiting for revs), without ending it.
    source->pitch = 0;
    source->Play();
    run(1.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(voices()[0].offsetSeconds, 0.05f);
}

TEST_P(AudioSourceOn, OneShotsPlayOverTheClipAndStopWithIt) {
    source->clip = {"t/half.wav"};
    source->loop = true;
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot({"t/short.wav"}, 0.5f);
    auto v = voices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(v[0].playing && v[1].playing);
    EXPECT_FLOAT_EQ(v[1].gain, 0.4f);
    EXPECT_FALSE(v[1].loop);  // a looping source does not loop its one-shots
    EXPECT_EQ(source->clip.path, "t/half.wav");  // the one-shot did not take the clip's place

    // Play restarts the clip and leaves the one-shot alone.
    source->Play();
    EXPECT_TRUE(voices()[1].playing);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // A one-shot alone keeps the source playing until it is over; then its voice is let go.
    source->PlayOneShot({"t/short.wav"});
    EXPECT_TRUE(source->isPlaying());
    run(0.3f);
    EXPECT_FALSE(source->isPlaying());
    run(0.02f);
    EXPECT_EQ(voices().size(), 1u);
}

TEST_P(AudioSourceOn, ANewClipEndsTheOldOneAndDisabledSourcesStaySilent) {
    source->clip = {"t/half.wav"};
    source->Play();
    source->clip = {"t/short.wav"};
    run(0.02f);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot({"t/short.wav"});
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceOn, AMissingClipIsOneErrorAndSilence) {
    // Missing clips are remembered for the process, so each run needs a path of its own.
    AssetPath missing{GetParam() == Backend::Null ? "sounds/not_there.wav" : "sounds/not_there_either.wav"};
    source->clip = missing;
    source->Play();
    source->Play();
    source->PlayOneShot(missing);
    run(0.1f);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(missing.path), std::string::npos);
}

TEST_P(AudioSourceOn, PlayOnAwakeStartsWhenTheSceneLoads) {
    engine.loadSceneFromText("awake", R"({"objects": [{"name": "radio", "components": [
        {"type": "AudioSource", "clip": "t/half.wav", "loop": true, "volume": 0.5}]}]})");
    auto radio = GameObject::Find("radio")->GetComponent<AudioSource>();
    EXPECT_TRUE(radio->isPlaying());
    run(1.0f);
    EXPECT_TRUE(radio->isPlaying());
    // Unloading the scene lets its voices go.
    engine.loadSceneFromText("empty", R"({"objects": []})");
    run(0.02f);
    EXPECT_FALSE(radio.valid());
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceOn, ::testing::Values(Backend::Null, Backend::OpenAlLoopback),
                         [](const auto& info) { return info.param == Backend::Null ? "Null" : "OpenAlLoopback"; });

TEST(AudioListener, TheMasterVolumeIsClampedAndKept) {
    float before = AudioListener::volume();
    AudioListener::setVolume(1.5f);
    EXPECT_EQ(AudioListener::volume(), 1);
    AudioListener::setVolume(0.3f);
    AudioListener::setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    AudioListener::setVolume(before);
}

}  // namespace
}  // namespace gorge

namespace gorge {
namespace {

TEST(AudioListenerChoice, TheMainCameraHearsElseTheFirstEnabledListener) {
    Log::setQuiet(true);
    Engine engine;
    auto* audio = new AudioSystem(std::make_unique<NullAudio>());
    engine.addModule(std::unique_ptr<EngineModule>(audio));
    engine.loadSceneFromText("ears", R"({"objects": [
        {"name": "sceneCamera", "components": [{"type": "AudioListener"}]},
        {"name": "mainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
        {"name": "deaf", "components": [{"type": "Camera", "depth": -1}]}]})");
    auto first = GameObject::Find("sceneCamera")->GetComponent<AudioListener>();
    auto onCamera = GameObject::Find("mainCamera")->GetComponent<AudioListener>();
    EXPECT_EQ(audio->hearingListener(), onCamera.get());
    onCamera->setEnabled(false);  // the camera's listener is off: fall back rather than go deaf
    EXPECT_EQ(audio->hearingListener(), first.get());
    onCamera->setEnabled(true);
    GameObject::Find("mainCamera")->GetComponent<Camera>()->setEnabled(false);  // "deaf" renders now
    EXPECT_EQ(audio->hearingListener(), first.get());
    first->setEnabled(false);
    EXPECT_EQ(audio->hearingListener(), onCamera.get());
    Log::setQuiet(false);
}

}  // namespace
}  // namespace gorge
