// Opening the real sound device: on a machine without a sound card ALSA's failed probe used to
// print a screenful to stderr before our own one-line warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/audio/OpenAlAudio.h"

namespace gorge {
namespace {

// What the process writes to stderr while `run` runs.
template <class F>
std::string stderrOf(F run) {
    std::fflush(stderr);
    std::string path = ::testing::TempDir() + "sound_device_stderr.txt";
    FILE* capture = std::fopen(path.c_str(), "w");
    int saved = dup(2);
    dup2(fileno(capture), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SoundDevice, ProbingAlsaPrintsNothingOfItsOwn) {
    // The test runner points OpenAL at its null driver; this test wants the ALSA probe. OpenAL
    // reads the variable once, at its first call, and nothing has called it yet in this process.
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    std::string why;
    std::string printed = stderrOf([&] {
        auto device = OpenAlAudio::open(OpenAlAudio::Output::Device, why);
        EXPECT_TRUE(device || !why.empty());
    });
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
}  // namespace gorge
