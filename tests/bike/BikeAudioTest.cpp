// The bike's sounds on the real prefab, with the controller frozen so that a test sets the
// revolutions, gear, speed and wheel state it needs.

#include <gtest/gtest.h>

#include <string>

#include "bike/BikeAudio.h"
#include "bike/BikeWorld.h"
#include "engine/audio/AudioSystem.h"
#include "sound/SoundManagerScript.h"

namespace gorge::test {
namespace {

std::vector<VoiceState> voices(const AudioSource& s) { return AudioSystem::instance()->voices(s); }

class BikeSounds : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        audio_ = bikeTransform().gameObject().GetComponent<BikeAudio>();
        ASSERT_TRUE(audio_.valid());
        // With the controller off, the revolutions, gear, speed and wheel values a test writes
        // stay as written until the audio reads them in the next frame.
        bike().setEnabled(false);
        runSeconds(0.2f);  // past the engine-start wait
    }
    // The volume is static and outlives the test's world. Without the reset, a half-volume case
    // would lower the expected gains of whichever test runs next.
    void TearDown() override { SoundManagerScript::setVolume(1); }
    BikeAudio& audio() const { return *audio_; }
    AudioSource& engine() const { return *audio_->engineSource; }
    AudioSource& high() const { return *audio_->highRPMAudio; }
    AudioSource& skid() const { return *audio_->skidSound; }

private:
    Ref<BikeAudio> audio_;
};

// The expected values follow from r, the size of revs01 without its sign: engine pitch 1 + r,
// engine volume (1 - r) times master, high pitch r, high volume r times master. For -0.25 at full
// volume that gives 1.25, 0.75, 0.25 and 0.25.
struct LayerCase {
    const char* name;
    float revs01;   // EngineRPM / MaxEngineRPM
    float volume;   // master
    float enginePitch, engineVolume, highPitch, highVolume;
};

class EngineLayers : public BikeSounds, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(EngineLayers, PitchAndVolumeFollowTheRevolutions) {
    const LayerCase& c = GetParam();
    SoundManagerScript::setVolume(c.volume);
    bike().EngineRPM = c.revs01 * bike().MaxEngineRPM;
    runFrames(1);
    EXPECT_FLOAT_EQ(engine().pitch, c.enginePitch);
    EXPECT_FLOAT_EQ(engine().volume, c.engineVolume);
    EXPECT_FLOAT_EQ(high().pitch, c.highPitch);
    EXPECT_FLOAT_EQ(high().volume, c.highVolume);
    // The two loops started a second after start-up.
    EXPECT_EQ(engine().clip.path, "sounds/engine_idle.wav");
    // Both loops keep playing even when one is at volume 0, as the high one is at idle. The
    // revolutions fade between them and do not stop either.
    EXPECT_TRUE(engine().isPlaying());
    EXPECT_TRUE(high().isPlaying());
}

INSTANTIATE_TEST_SUITE_P(BikeAudio, EngineLayers, ::testing::Values(
    LayerCase{"Idle", 0, 1, 1, 1, 0, 0},
    LayerCase{"FullRevs", 1, 1, 2, 0, 1, 1},
    LayerCase{"IdleAtHalfVolume", 0, 0.5f, 1, 0.5f, 0, 0},
    LayerCase{"FullRevsAtHalfVolume", 1, 0.5f, 2, 0, 1, 0.5f},
    LayerCase{"RevvingBackwards", -0.25f, 1, 1.25f, 0.75f, 0.25f, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BikeSounds, AGearChangePlaysTheClunkOnce) {
    // The engine loop may already hold a voice, so the clunk is measured as one more than before.
    const size_t before = voices(engine()).size();
    bike().CurrentGear = 2;
    runFrames(1);
    EXPECT_EQ(voices(engine()).size(), before + 1);
    EXPECT_EQ(audio().lastGear, 2);
    runFrames(3);
    // The clunk may have ended by now, so fewer voices are fine. More would mean it was played
    // again although the gear had not changed.
    EXPECT_LE(voices(engine()).size(), before + 1);
}

struct SkidCase {
    const char* name;
    bool rearSlides, frontFullBrake;
    float kmh;
    bool skids;
};

class Skid : public BikeSounds, public ::testing::WithParamInterface<SkidCase> {};

TEST_P(Skid, SoundsOnlyAboveOneKmh) {
    const SkidCase& c = GetParam();
    // The audio reads a slide from the wheels: low sideways stiffness at the rear, or a front
    // brake torque equal to the full brake power.
    bike().coll_rearWheel->sidewaysFriction.stiffness = c.rearSlides ? 0.3f : 1;
    bike().coll_frontWheel->brakeTorque = c.frontFullBrake ? bike().frontBrakePower : 0;
    bike().bikeSpeed = c.kmh;
    runFrames(1);
    EXPECT_EQ(skid().isPlaying(), c.skids);
    EXPECT_EQ(audio().isSkidingRear, c.skids && c.rearSlides);
    EXPECT_EQ(audio().isSkidingFront, c.skids && c.frontFullBrake);
    // Slowing to 1.0 km/h stops a playing skid.
    bike().bikeSpeed = 1.0f;
    runFrames(1);
    EXPECT_FALSE(skid().isPlaying());
}

// The pairs at 1.0 and 1.1 km/h show that the limit itself is still silent. The last case shows
// that speed without a sliding or locked wheel makes no sound.
INSTANTIATE_TEST_SUITE_P(BikeAudio, Skid, ::testing::Values(
    SkidCase{"RearAtOneKmh", true, false, 1.0f, false},
    SkidCase{"RearAboveOneKmh", true, false, 1.1f, true},
    SkidCase{"FrontAtOneKmh", false, true, 1.0f, false},
    SkidCase{"FrontAboveOneKmh", false, true, 1.1f, true},
    SkidCase{"NeitherWheel", false, false, 20, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Start-up at half volume, then a pause over the engine-start wait.
class BikeSoundsStartUp : public HeadlessWorld {
protected:
    void TearDown() override { SoundManagerScript::setVolume(1); }
};

TEST_F(BikeSoundsStartUp, StartsAtTheMasterVolumeAndThePauseHoldsTheWaitForTheLoops) {
    // Set before the scene loads, because the start clip must already play at this volume in the
    // first frame.
    SoundManagerScript::setVolume(0.5f);
    loadSceneText(kBikeOnFlatGround, "bike_sound_start");
    runFrames(1);
    BikeAudio& audio = *GameObject::Find("rigid_bike")->GetComponent<BikeAudio>();
    auto start = voices(*audio.engineSource);
    // This must stop the test, since back() on an empty list is undefined.
    ASSERT_FALSE(start.empty());
    EXPECT_FLOAT_EQ(start.back().gain, 0.5f);  // the start clip, played once
    EXPECT_FLOAT_EQ(audio.skidSound->volume, 0.5f);
    EXPECT_FALSE(audio.highRPMAudio->isPlaying());

    Time::setTimeScale(0);
    // Two seconds pass, longer than the one-second wait. The loops would have started by now if
    // the wait ran on real time instead of scaled time.
    runSeconds(2);
    EXPECT_TRUE(audio.engineSource->clip.empty() || audio.engineSource->clip.path != "sounds/engine_idle.wav");
    EXPECT_FALSE(audio.highRPMAudio->isPlaying());
    Time::setTimeScale(1);
    // A little over the full second, so the loops are due even if hardly any of the wait had
    // passed before the pause.
    runSeconds(1.1f);
    EXPECT_EQ(audio.engineSource->clip.path, "sounds/engine_idle.wav");
    EXPECT_TRUE(audio.highRPMAudio->isPlaying());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace gorge::test
