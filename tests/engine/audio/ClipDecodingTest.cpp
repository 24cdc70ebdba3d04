/*
 * Checks what the clip decoders return for WAV bytes built in memory by test::wavBytes and for one
 * Ogg file read from the test data folder. A decoder gives back a clip, or an empty result and an
 * error text, so the tests assert the clip before looking inside it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/TestClips.h"
#include "engine/audio/ClipDecoders.h"

namespace gorge {
namespace {

struct WavCase {
    const char* what;
    int channels, bits, format;
};

class WavDecoding : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecoding, GivesSixteenBitSamplesOfTheSameSound) {
    const WavCase& c = GetParam();
    std::vector<double> samples;
    // In mono the two levels alternate from frame to frame; in stereo left is 0.5 and right is
    // -0.5. Either way pcm()[0] and pcm()[1] differ in sign.
    for (int i = 0; i < 100 * c.channels; ++i) samples.push_back(i % 2 ? -0.5 : 0.5);
    std::string error;
    auto clip = decodeWav("x", test::wavBytes(c.channels, 8000, c.bits, samples, c.format), error);
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 100);
    // Half of full scale is 0.5 * 32768 = 16384. An 8-bit step is worth 256 at 16 bits, so the
    // tolerance of 300 allows an error of one such step.
    EXPECT_NEAR(clip->pcm()[0], 16384, 300) << c.what;  // 8-bit is coarse
    EXPECT_NEAR(clip->pcm()[1], -16384, 300) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecoding, ::testing::Values(
    WavCase{"8-bit mono", 1, 8, 1}, WavCase{"16-bit stereo", 2, 16, 1}, WavCase{"24-bit mono", 1, 24, 1},
    WavCase{"32-bit mono", 1, 32, 1}, WavCase{"float stereo", 2, 32, 3}, WavCase{"extensible 16-bit", 1, 16, 0xFFFE}));

TEST(WavDecoding, RejectsWhatItCannotPlay) {
    std::string error;
    EXPECT_FALSE(decodeWav("x", "hello, not a wav file", error));
    EXPECT_FALSE(decodeWav("x", test::wavBytes(3, 8000, 16, {0, 0, 0}), error));
    EXPECT_NE(error.find("3 channels"), std::string::npos);
    std::string noData = test::wavBytes(1, 8000, 16, {});
    noData.resize(noData.size() - 8);  // drop the data chunk header
    EXPECT_FALSE(decodeWav("x", noData, error));
    // A file cut short keeps the whole frames it has.
    std::string cut = test::wavBytes(1, 8000, 16, std::vector<double>(50, 0.1));
    // 50 mono 16-bit samples take 100 bytes. 79 of them remain, which is 39 whole frames and one
    // odd byte, while the header still announces 100.
    cut.resize(cut.size() - 21);
    auto clip = decodeWav("x", cut, error);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 39);
}

TEST(OggDecoding, DecodesVorbisAndRejectsGarbage) {
    std::ifstream in(std::string(GORGE_AUDIO_TEST_DATA) + "/tone.ogg", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    auto clip = decodeOgg("tone", bytes.str(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    EXPECT_FALSE(decodeOgg("bad", "OggS but nothing after it", error));
}

}  // namespace
}  // namespace gorge
