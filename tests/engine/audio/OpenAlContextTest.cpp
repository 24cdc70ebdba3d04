// OpenAL's context, and the 8 MiB of voices OpenAL Soft gives it, come with the first voice: a
// screen that plays nothing never makes one, and what the listener was told before still holds.
#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/audio/OpenAlAudio.h"

namespace gorge {
namespace {

TEST(OpenAlContext, ComesWithTheFirstVoiceAndTakesTheListenerSetBefore) {
    std::string why;
    auto audio = OpenAlAudio::open(OpenAlAudio::Output::Loopback, why);
    ASSERT_TRUE(audio) << why;
    audio->setListener({1, 2, 3}, Vector3::forward(), Vector3::up(), 0.25f);
    audio->advance(0.1f);
    EXPECT_FALSE(audio->isContextOpen()) << "listening and mixing need no voice";

    ASSERT_NE(audio->createVoice(), AudioBackend::kNoVoice);
    EXPECT_TRUE(audio->isContextOpen());
    ALfloat gain = 0, x = 0, y = 0, z = 0;
    alGetListenerf(AL_GAIN, &gain);
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FLOAT_EQ(z, -3) << "the game's +z forward is OpenAL's -z";
}

}  // namespace
}  // namespace gorge
