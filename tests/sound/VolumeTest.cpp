/*
 * Follows the volume from its stored text into the statics of the sound manager and the slider,
 * and on to the sources that play. A starting frame reads the store into both; saving writes the
 * slider's value back and updates the slider's static alone, so the manager takes it up at its
 * next start. Store contents must therefore be in place before startBoth().
 */
#include <sys/stat.h>

#include "sound/SoundManagerScript.h"
#include "sound/StoredVolume.h"
#include "sound/VolumeSlider.h"
#include "store/PropertyDao.h"
#include "support/HeadlessWorld.h"
#include "platform/system.h"

namespace gorge {
namespace {

class VolumeTest : public test::HeadlessWorld {
protected:
    // A stage's manager and a menu's slider, started by one frame.
    void startBoth() {
        auto& go = GameObject::Create("SoundManager");
        manager = &go.AddComponent<SoundManagerScript>();
        manager->waterBurst = AssetPath{"sounds/water_splash.wav"};
        manager->fireCracker = AssetPath{"sounds/firecracker.wav"};
        auto& ui = GameObject::Create("VolumeSlider");
        slider = &ui.AddComponent<Slider>();
        ui.AddComponent<VolumeSlider>().volume = Ref<Slider>(slider);
        volumeSlider = ui.GetComponent<VolumeSlider>().get();
        // The components read the stored volume during this frame, so the slider reference has to
        // be set before it.
        runFrames(1);
    }
    std::optional<std::string> stored() {
        auto p = PropertyDao::getInstance().selectValue("curr_volume");
        return p ? std::optional(p->value2) : std::nullopt;
    }

    // These point into the current scene and do not own anything. After another scene is loaded
    // they are stale until startBoth() fills them again.
    SoundManagerScript* manager = nullptr;
    Slider* slider = nullptr;
    VolumeSlider* volumeSlider = nullptr;
};

struct LoadCase {
    const char* name;
    std::optional<std::string> stored;  // nullopt: no file
    float volume;
};

class VolumeLoad : public VolumeTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(VolumeLoad, ReadsTheStoredTextIntoBothStaticsAndTheSlider) {
    if (GetParam().stored) PropertyDao::getInstance().mergeInto("curr_volume", *GetParam().stored);
    startBoth();
    EXPECT_FLOAT_EQ(SoundManagerScript::getVolume(), GetParam().volume);
    EXPECT_FLOAT_EQ(VolumeSlider::volumefloat, GetParam().volume);
    EXPECT_FLOAT_EQ(slider->value, GetParam().volume);
}

// Blank text counts as nothing stored and gives 0.5, while text that is no number, or is NaN,
// gives 0. Spaces around a number are ignored, so " 0.8 " reads as 0.8.
INSTANTIATE_TEST_SUITE_P(StoredText, VolumeLoad,
                         ::testing::Values(LoadCase{"NothingStored", std::nullopt, 0.5f}, LoadCase{"Empty", "", 0.5f},
                                           LoadCase{"OnlySpaces", "   ", 0.5f}, LoadCase{"Padded", " 0.8 ", 0.8f},
                                           LoadCase{"Zero", "0", 0.0f}, LoadCase{"NotANumber", "loud", 0.0f},
                                           LoadCase{"NaN", "NaN", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeTest, ADamagedFileReadsAsNothingStored) {
    // The record itself cannot be decoded here, so the default of 0.5 applies. The "loud" case
    // differs: its record is sound but its text is no number, which gives 0.
    ASSERT_TRUE(System::WriteFileAtomic(PropertyDao::pathOf("curr_volume"), "not base64 at all"));
    startBoth();
    EXPECT_FLOAT_EQ(SoundManagerScript::getVolume(), 0.5f);
}

TEST_F(VolumeTest, SavingStoresTheSliderButTheCurrentStageKeepsItsVolume) {
    startBoth();
    slider->setValue(0.2f);
    volumeSlider->saveVolume();
    EXPECT_EQ(stored(), "0.2");
    EXPECT_FLOAT_EQ(VolumeSlider::volumefloat, 0.2f);
    // The manager still holds the 0.5 it read at its start, and the effect played below uses that
    // value rather than the saved 0.2.
    EXPECT_FLOAT_EQ(SoundManagerScript::getVolume(), 0.5f);

    manager->playFireCracker();
    EXPECT_FLOAT_EQ(manager->fireCrackerSound->volume, 0.5f);

    // The next stage's manager picks it up.
    engine.loadSceneFromText("next", R"({"objects": []})");
    startBoth();
    manager->playWaterBurst();
    EXPECT_FLOAT_EQ(manager->waterBurstSound->volume, 0.2f);
}

TEST_F(VolumeTest, ASliderRangedWiderThanOneIsClampedBeforeSaving) {
    startBoth();
    slider->minValue = -1;
    slider->maxValue = 2;
    // The wider range lets 1.7 and -0.3 stay in the slider, so it is the save that has to limit
    // them to 1 and 0. Whole results are stored without a decimal point.
    const std::pair<float, const char*> cases[] = {{1.7f, "1"}, {-0.3f, "0"}, {0.75f, "0.75"}};
    for (auto [value, text] : cases) {
        slider->setValue(value);
        volumeSlider->saveVolume();
        EXPECT_EQ(stored(), text) << value;
    }
}

TEST_F(VolumeTest, EachEffectHasItsOwnSourceAtTheCurrentVolume) {
    startBoth();
    // Set after the start, so the 0.3 can reach the sources only when an effect is played.
    SoundManagerScript::setVolume(0.3f);
    manager->playWaterBurst();
    manager->playFireCracker();
    EXPECT_EQ(SoundManagerScript::instance.getOrNull(), manager);
    // With a shared source, the second effect would have replaced the clip of the first.
    EXPECT_TRUE(manager->waterBurstSound->isPlaying());
    EXPECT_TRUE(manager->fireCrackerSound->isPlaying());
    EXPECT_EQ(manager->waterBurstSound->clip.path, "sounds/water_splash.wav");
    EXPECT_EQ(manager->fireCrackerSound->clip.path, "sounds/firecracker.wav");
    EXPECT_FALSE(manager->fireCrackerSound->loop);

    SoundManagerScript::setVolume(0.9f);  // what already plays keeps its volume
    EXPECT_FLOAT_EQ(manager->fireCrackerSound->volume, 0.3f);
}

// The file is replaced on each write (written aside, then renamed over it): a new inode.
TEST_F(VolumeTest, SavingTheStoredVolumeAgainLeavesTheFileAlone) {
    auto inode = [] {
        struct stat st {};
        // A missing file gives 0, which the ASSERT below rules out; otherwise two failed lookups
        // would compare as equal.
        return ::stat(PropertyDao::pathOf("curr_volume").c_str(), &st) == 0 ? st.st_ino : 0;
    };
    StoredVolume::save(0.3f);
    const auto first = inode();
    ASSERT_NE(first, 0u);
    StoredVolume::save(0.3f);
    EXPECT_EQ(inode(), first);
    StoredVolume::save(0.4f);
    // The old file still exists while its replacement is written, so the new one cannot be given
    // the same inode number.
    EXPECT_NE(inode(), first);
    EXPECT_EQ(stored(), "0.4");
}

}  // namespace
}  // namespace gorge
