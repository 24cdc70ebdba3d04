// A scene's clips are decoded when it loads, so that the first Play in the game does not stall.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/TestClips.h"
#include "engine/core/Engine.h"
#include "platform/resources.h"

namespace gorge {
namespace {

namespace fs = std::filesystem;

TEST(ClipPreload, ClipsAreDecodedAtLoadAndAMissingOneIsReportedAtItsFirstPlay) {
    // Names of its own: the clip cache lives as long as the process.
    fs::path dir = fs::temp_directory_path() / ("gorge_preload_" + std::to_string(::getpid()));
    fs::create_directories(dir / "preload");
    std::ofstream(dir / "preload" / "engine.wav", std::ios::binary) << test::wavBytes(1, 8000, 16, std::vector<double>(4000, 0.25));
    std::string previousDir = Resources::generatedDir();
    Resources::setGeneratedDir(dir.string());
    std::vector<std::string> errors;
    Log::setQuiet(true);
    int listener = Log::AddListener([&](LogLevel level, std::string_view, std::string_view msg) {
        if (level == LogLevel::Error) errors.emplace_back(msg);
    });

    {
        Engine engine;
        engine.addModule(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
        ASSERT_TRUE(engine.loadSceneFromText("preload", R"({"objects": [
            {"name": "engine", "components": [{"type": "AudioSource", "clip": "preload/engine.wav", "playOnAwake": false}]},
            {"name": "horn", "components": [{"type": "AudioSource", "clip": "preload/horn.wav", "playOnAwake": false}]}]})"));
        EXPECT_TRUE(errors.empty()) << "a clip that is not there is not reported before it is played";

        // Gone from disk after the load: what plays is what the load decoded.
        fs::remove_all(dir);
        AudioSource& engineSound = *GameObject::Find("engine")->GetComponent<AudioSource>();
        engineSound.Play();
        EXPECT_TRUE(engineSound.isPlaying());
        EXPECT_TRUE(errors.empty());

        GameObject::Find("horn")->GetComponent<AudioSource>()->Play();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'preload/horn.wav' was not found"), std::string::npos) << errors[0];
    }

    Log::RemoveListener(listener);
    Log::setQuiet(false);
    Resources::setGeneratedDir(previousDir);
}

}  // namespace
}  // namespace gorge
