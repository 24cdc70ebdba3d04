#pragma once
// Small WAV files made on the spot, for the audio tests.

#include <cstdint>
#include <string>
#include <vector>

namespace gorge::test {

// A RIFF WAVE file. `format` 1 = PCM, 3 = float, 0xFFFE = extensible (PCM inside).
std::string wavBytes(int channels, int rate, int bits, const std::vector<double>& samples, int format = 1);

// A folder of clips that Resources finds (as the build's generated folder) while it lives:
// "t/half.wav" (0.5 s mono) and "t/short.wav" (0.2 s stereo).
class TestClipFolder {
public:
    TestClipFolder();
    ~TestClipFolder();
    TestClipFolder(const TestClipFolder&) = delete;
    TestClipFolder& operator=(const TestClipFolder&) = delete;

private:
    std::string dir_;
    std::string previous_;
};

}  // namespace gorge::test
