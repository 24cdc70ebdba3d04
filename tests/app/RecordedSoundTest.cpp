// The sound a player hears, measured on gorgeleap-sim's recording of the mixed output: the bike
// on a stand, idling, then revving through a gear change and on to full throttle.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Recording {
    int rate = 0;
    std::vector<float> mono;  // -1..1
};

// The simple WAV the sim writes: a 44-byte header, then 16-bit stereo.
Recording readRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Recording r;
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return r;
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                                       uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24; };
    const int channels = uint8_t(bytes[22]);
    r.rate = static_cast<int>(u32(24));
    const size_t frames = (bytes.size() - 44) / (2 * channels);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            size_t at = 44 + (f * channels + c) * 2;
            sum += float(int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1])) << 8)) / 32768.0f;
        }
        r.mono.push_back(sum / channels);
    }
    return r;
}

// The strongest frequency between 40 Hz and 2 kHz in a Hann window of `seconds` starting at `from`.
double dominantHz(const Recording& r, double from, double seconds = 0.1) {
    const size_t start = size_t(from * r.rate), n = size_t(seconds * r.rate);
    double bestHz = 0, best = -1;
    for (double hz = 40; hz <= 2000; hz += 5) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n && start + i < r.mono.size(); ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1));
            const double phase = 2 * M_PI * hz * double(i) / r.rate;
            re += w * r.mono[start + i] * std::cos(phase);
            im += w * r.mono[start + i] * std::sin(phase);
        }
        if (re * re + im * im > best) best = re * re + im * im, bestHz = hz;
    }
    return bestHz;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TEST(RecordedSound, TheEnginePitchRisesWithTheRevsAndDipsAtAGearChange) {
    const auto dir = std::filesystem::temp_directory_path() / ("gorgeleap-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Idle until 2 s; a little throttle spins the lifted rear wheel up through one shift; then full.
    std::ofstream(dir / "input.txt") << "2.0 set gameScenario/controlHub.Vertical 0.15\n"
                                        "4.0 set gameScenario/controlHub.Vertical 1.0\n";
    const std::string wav = (dir / "ride.wav").string();
    const std::string cmd = std::string(GORGELEAP_SIM) + " --scene tests/engine_sound --seconds 5.5 --input " +
                            (dir / "input.txt").string() + " --record-audio " + wav + " 2>/dev/null >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Recording r = readRecording(wav);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.rate, 44100);
    ASSERT_GT(r.mono.size(), size_t(5 * 44100));

    std::vector<double> idle, full;
    for (double t = 1.2; t < 1.9; t += 0.1) idle.push_back(dominantHz(r, t));
    for (double t = 4.6; t < 5.4; t += 0.1) full.push_back(dominantHz(r, t));
    EXPECT_GT(median(full), 1.5 * median(idle)) << "idle " << median(idle) << " Hz, full " << median(full) << " Hz";

    // After the throttle opens the pitch climbs, falls back at the shift, and climbs again.
    std::vector<double> track;
    for (double t = 2.0; t < 3.5; t += 0.05) track.push_back(dominantHz(r, t, 0.08));
    double peak = 0, deepestDip = 0;
    for (double hz : track) {
        peak = std::max(peak, hz);
        deepestDip = std::max(deepestDip, 1 - hz / peak);
    }
    std::string heard;
    for (double hz : track) heard += std::to_string(int(hz)) + " ";
    EXPECT_GT(deepestDip, 0.2) << "no dip in the climb: " << heard;
}

}  // namespace
