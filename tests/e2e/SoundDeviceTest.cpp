// The real sound device: on a machine without a sound card ALSA's failed probe used to print a
// screenful to stderr before our own one-line warning; and without any device the game plays on,
// silently. A window opens the device with its first sound, not before. Each test needs a process where OpenAL has not started yet (the test runner gives
// every test its own), as OpenAL reads its driver list once, at its first call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/core/Engine.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "support/TempFolder.h"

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
    // The test runner points OpenAL at its null driver; this test wants the ALSA probe.
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    std::string why;
    std::string printed = stderrOf([&] {
        auto device = OpenAlAudio::open(OpenAlAudio::Output::Device, why);
        EXPECT_TRUE(device || !why.empty());
    });
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

TEST(SoundDevice, WithoutOneTheGameSaysSoOnceAndPlaysSilently) {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);  // OpenAL then has no output at all
    test::TempDataDir dataDir;  // its listener goes with it, even when an assertion ends the test early
    RuntimeOptions windowed;
    windowed.headless = false;
    Engine engine;
    std::unique_ptr<AudioSystem> audio = AudioSystem::create(windowed);
    EXPECT_TRUE(dataDir.logged.empty()) << "the device is opened with the first sound";
    engine.addModule(std::move(audio));
    engine.loadSceneFromText("silent", R"({"objects": [{"name": "bike", "components": [
        {"type": "AudioSource", "clip": "sounds/engine_idle.wav", "loop": true}]}]})");
    for (int i = 0; i < 10; ++i) engine.frame(0.02f);
    EXPECT_TRUE(GameObject::Find("bike")->GetComponent<AudioSource>()->isPlaying());
    ASSERT_EQ(dataDir.logged.size(), 1u);
    EXPECT_NE(dataDir.logged[0].find("the game runs without sound"), std::string::npos) << dataDir.logged[0];
}

}  // namespace
}  // namespace gorge
