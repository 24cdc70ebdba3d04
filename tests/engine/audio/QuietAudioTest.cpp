// A run that nobody listens to does not mix: NullAudio only keeps the voices' time. Each row plays
// one script on a source twice, once on NullAudio and once mixed on OpenAL's loopback (at 8 kHz,
// as headless runs used to), and the two must agree frame by frame on what plays, where in its
// clip, and when it ends.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/audio/TestClips.h"
#include "engine/core/Engine.h"
#include "platform/log.h"
#include "support/CaseName.h"

namespace gorge {
namespace {

// "t/half.wav" is 0.5 s (22.05 kHz mono), "t/short.wav" 0.2 s (44.1 kHz stereo). Frame times are
// chosen so that no clip ends within a few milliseconds of a frame's end, where a sample's
// rounding would decide the frame.
struct QuietCase {
    std::string name;
    int frames;
    float frameTime;  // seconds
    void (*script)(AudioSource& s, int frame);  // before each frame
    int stallFrame = -1;  // this frame takes 1.5 s instead
};

struct Frame {
    bool isPlaying;
    std::vector<VoiceState> voices;
};

std::vector<Frame> play(std::unique_ptr<AudioBackend> backend, const QuietCase& c) {
    Engine engine;
    engine.addModule(std::make_unique<AudioSystem>(std::move(backend)));
    engine.loadSceneFromText("audio", R"({"objects": [{"name": "speaker", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})");
    AudioSource& source = *GameObject::Find("speaker")->GetComponent<AudioSource>();
    source.clip = {"t/half.wav"};
    std::vector<Frame> frames;
    for (int f = 0; f < c.frames; ++f) {
        c.script(source, f);
        engine.frame(f == c.stallFrame ? 1.5f : c.frameTime);
        frames.push_back({source.isPlaying(), AudioSystem::instance()->voices(source)});
    }
    return frames;
}

class QuietAudio : public ::testing::TestWithParam<QuietCase> {
protected:
    QuietAudio() { Log::setQuiet(true); }
    ~QuietAudio() override { Log::setQuiet(false); }
    test::TestClipFolder clips;
};

TEST_P(QuietAudio, KeepsTheSameTimeAsTheMixedLoopback) {
    const QuietCase& c = GetParam();
    std::string why;
    auto loopback = OpenAlAudio::open(OpenAlAudio::Output::Loopback, why, 8000);
    ASSERT_TRUE(loopback) << why;
    std::vector<Frame> mixed = play(std::move(loopback), c);
    std::vector<Frame> quiet = play(std::make_unique<NullAudio>(), c);
    ASSERT_EQ(quiet.size(), mixed.size());
    bool everPlayed = false;
    for (size_t f = 0; f < quiet.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        everPlayed |= quiet[f].isPlaying;
        EXPECT_EQ(quiet[f].isPlaying, mixed[f].isPlaying);
        ASSERT_EQ(quiet[f].voices.size(), mixed[f].voices.size());
        for (size_t v = 0; v < quiet[f].voices.size(); ++v) {
            const VoiceState& q = quiet[f].voices[v];
            const VoiceState& m = mixed[f].voices[v];
            EXPECT_EQ(q.playing, m.playing) << "voice " << v;
            EXPECT_EQ(q.loop, m.loop) << "voice " << v;
            EXPECT_FLOAT_EQ(q.pitch, m.pitch) << "voice " << v;
            EXPECT_NEAR(q.offsetSeconds, m.offsetSeconds, 0.002) << "voice " << v;
        }
    }
    EXPECT_TRUE(everPlayed);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, QuietAudio,
    ::testing::Values(
        QuietCase{"a clip to its end", 20, 0.035f, [](AudioSource& s, int f) {
                      if (f == 0) s.Play();
                  }},
        QuietCase{"a loop, then its last pass", 60, 0.035f, [](AudioSource& s, int f) {
                      if (f == 0) {
                          s.loop = true;
                          s.Play();
                      }
                      if (f == 40) s.loop = false;
                  }},
        QuietCase{"pitch changes while it plays", 30, 0.035f, [](AudioSource& s, int f) {
                      if (f == 0) s.Play();
                      if (f == 4) s.pitch = 2.3f;
                      if (f == 7) s.pitch = 0.6f;
                      if (f == 12) s.pitch = 3;
                  }},
        QuietCase{"stopped and started again", 30, 0.035f, [](AudioSource& s, int f) {
                      if (f == 0 || f == 9 || f == 11) s.Play();
                      if (f == 5) s.Stop();
                  }},
        QuietCase{"one shots over a loop, then stopped", 30, 0.035f, [](AudioSource& s, int f) {
                      if (f == 0) {
                          s.loop = true;
                          s.Play();
                      }
                      if (f == 2 || f == 3) s.PlayOneShot({"t/short.wav"}, 0.5f);
                      if (f == 10) s.pitch = 1.7f;
                      if (f == 12) s.PlayOneShot({"t/short.wav"});
                      if (f == 14) s.Stop();
                  }},
        QuietCase{"the longest headless frames", 12, 1.0f / 3, [](AudioSource& s, int f) {
                      if (f == 0) {
                          s.loop = true;
                          s.pitch = 1.3f;
                          s.Play();
                      }
                      if (f == 5) s.PlayOneShot({"t/short.wav"});
                  }},
        QuietCase{"a stall longer than a second", 10, 0.035f, [](AudioSource& s, int f) {
                      if (f == 0) {
                          s.pitch = 0.3f;  // slow enough to outlast the stall
                          s.Play();
                      }
                  }, 3}),
    [](const auto& info) { return test::CaseName(info.param.name); });

}  // namespace
}  // namespace gorge
