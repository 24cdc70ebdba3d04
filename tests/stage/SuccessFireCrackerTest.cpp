/*
 * Checks what happens once the goal is reached: the stage time is formatted and frozen, firework
 * steps run one term apart, the popup opens, and the next stage may be unlocked. The tests call
 * setSuccess, OnTriggerEnter or enable_nextstage directly and then advance the headless world,
 * reading progress from run_index, the emitting particle systems and the popup. Unlocking goes
 * through the stored curr_stage and curr_last_stage, and the static AdInfo::next_ad_type decides
 * whether it happens at once.
 */
#include "ads/AdInfo.h"
#include "sound/SoundManagerScript.h"
#include "stage/SuccessFireCracker.h"
#include "store/PropertyDao.h"
#include "support/PopupStage.h"

namespace gorge {
namespace {

// The time is rounded to milliseconds and then cut to whole seconds: 59.9996 becomes 60.000 and
// shows a minute, while 59.9994 becomes 59.999 and stays at 59. 25 hours lose one day and leave
// 01:00:00.
TEST(StageTimeText, IsHoursMinutesSecondsWithWholeDaysDropped) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00:00"},     {83.4f, "00:01:23"},      {3725.2f, "01:02:05"},
        {25 * 3600.0f, "01:00:00"}, {59.9996f, "00:01:00"},  // rounded to the millisecond first
        {59.9994f, "00:00:59"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(SuccessFireCracker::FormatStageTime(seconds), text) << seconds;
}

class SuccessTest : public test::PopupStage {
protected:
    SuccessFireCracker& goal() { return component<SuccessFireCracker>("goal"); }
    bool lit(const std::string& name) { return component<ParticleSystem>("goal/" + name).isEmitting(); }
    // Names come out in this fixed order, left before right and tier 1 before tier 2, so the
    // expected strings must follow it.
    std::string litSet() {
        std::string s;
        for (const char* n : {"L0", "L1", "L2", "R0", "R1", "R2", "L0b", "L1b", "L2b", "R0b", "R1b", "R2b"})
            if (lit(n)) s += std::string(s.empty() ? "" : " ") + n;
        return s;
    }
    AudioSource& fireworkSound() { return *SoundManagerScript::instance->fireCrackerSound; }

    // Runs physics steps until run_index moves; returns the game seconds that took.
    float secondsToNextStep() {
        // The ten-second cap keeps a stalled sequence from looping forever; the value returned is
        // then far from one term and the caller's check fails.
        int before = goal().run_index;
        float t = 0;
        while (goal().run_index == before && t < 10) {
            runFrames(1);
            t += Time::fixedDeltaTime();
        }
        return t;
    }
    // The ad type is static and outlives the fixture, so a test that sets it to none would
    // otherwise change the unlocking in later ones.
    void TearDown() override { AdInfo::next_ad_type = "admob"; }
};

TEST_F(SuccessTest, StartSwitchesEveryFireworkOff) { EXPECT_EQ(litSet(), ""); }

TEST_F(SuccessTest, ThreeFireworkStepsOneTermApartThenThePopup) {
    runSeconds(2);
    goal().setSuccess();
    EXPECT_EQ(goal().elapsedhhmmss, "00:00:02");

    // The tolerance leaves room for a late physics step, because the term has to be exceeded and
    // not just reached.
    EXPECT_NEAR(secondsToNextStep(), 1.0f, 0.021f);
    EXPECT_EQ(litSet(), "L0 R0 L0b R0b");
    EXPECT_TRUE(fireworkSound().isPlaying());
    EXPECT_NEAR(secondsToNextStep(), 1.0f, 0.021f);
    EXPECT_EQ(litSet(), "L1 R1 L0b L1b R0b R1b") << "tier 1 moves on, tier 2 fills up";
    EXPECT_NEAR(secondsToNextStep(), 1.0f, 0.021f);
    EXPECT_EQ(litSet(), "L2 R2 L0b L1b R0b R1b") << "the last tier-2 entry never lights";
    EXPECT_FALSE(popupOpen());

    EXPECT_NEAR(secondsToNextStep(), 1.0f, 0.021f);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(form(), "NT");
    // Four terms have passed since the goal, yet the popup shows the two seconds taken at
    // setSuccess.
    EXPECT_EQ(component<Text>("TxtElapsedTime").text, "00:00:02");
    EXPECT_EQ(litSet(), "L0b L1b R0b R1b");

    runSeconds(3);
    EXPECT_EQ(goal().run_index, 4) << "the sequence is over";
}

// Clearing this list removes the three firework steps, so the first step is already the one that
// opens the popup.
TEST_F(SuccessTest, WithoutFireworksThePopupOpensOneTermLaterInSilence) {
    goal().leftFirecrackers.clear();
    goal().setSuccess();
    runSeconds(1.0f);
    EXPECT_FALSE(popupOpen()) << "the test is strict: a step fires once the term is exceeded";
    runFrames(1);
    EXPECT_TRUE(popupOpen());
    EXPECT_FALSE(fireworkSound().isPlaying());
}

TEST_F(SuccessTest, APauseIsNotCountedAndALaterEntryRewritesTheTime) {
    runSeconds(1);
    Time::setTimeScale(0);
    runSeconds(5);
    Time::setTimeScale(1);
    // One second was ridden and five were paused, so the clock reads 1. The second entry comes at
    // 2.5 ridden seconds, which is cut to 00:00:02.
    goal().OnTriggerEnter(collider("coll_front_wheel"));
    EXPECT_EQ(goal().elapsedhhmmss, "00:00:01");
    runSeconds(1.5f);
    goal().OnTriggerEnter(collider("coll_bike_body2"));
    // This ends 4.5 seconds after the first entry but only 3 after the second. Four terms are
    // needed, so the popup is open only if the second entry did not restart the sequence.
    runSeconds(3);
    ASSERT_TRUE(popupOpen());
    EXPECT_EQ(component<Text>("TxtElapsedTime").text, "00:00:02");
}

struct UnlockCase {
    const char* name;
    const char* currStage;  // nullptr: not stored
    const char* lastStage;
    const char* lastAfter;  // nullptr: still not stored
};

// SuccessTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy.
class UnlockRule : public SuccessTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockRule, RaisesTheFrontierOnlyWhenTheFrontierStageIsWon) {
    const UnlockCase& c = GetParam();
    auto& dao = PropertyDao::getInstance();
    if (c.currStage) dao.mergeInto("curr_stage", c.currStage);
    if (c.lastStage) dao.mergeInto("curr_last_stage", c.lastStage);
    goal().enable_nextstage();
    // A missing property is a result of its own here: a null lastAfter demands that nothing was
    // written.
    auto last = dao.selectValue("curr_last_stage");
    if (!c.lastAfter) EXPECT_FALSE(last);
    else EXPECT_EQ(last ? last->value2 : "<none>", c.lastAfter);
}

// A missing or blank stage counts as 1. With 3 won and no frontier stored, 3 is compared with 1,
// so nothing is written. Winning stage 13 stores 14, one past the last stage.
INSTANTIATE_TEST_SUITE_P(
    Progress, UnlockRule,
    ::testing::Values(UnlockCase{"FreshInstallDefaultsToOne", nullptr, nullptr, "2"},
                      UnlockCase{"BlankReadsAsOne", " ", "1", "2"},
                      UnlockCase{"FrontierWon", "4", "4", "5"},
                      UnlockCase{"LastStageWon", "13", "13", "14"},
                      UnlockCase{"EarlierStageReplayed", "2", "5", "5"},
                      UnlockCase{"StageBeyondTheDefault", "3", nullptr, nullptr},
                      UnlockCase{"JunkUnlocksNothing", "four", "4", "4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuccessTest, OnlyANoAdSettingUnlocksAtTheMomentOfSuccess) {
    auto& dao = PropertyDao::getInstance();
    dao.mergeInto("curr_stage", "4");
    dao.mergeInto("curr_last_stage", "4");
    AdInfo::next_ad_type = "admob";
    goal().setSuccess();
    EXPECT_EQ(dao.selectValue("curr_last_stage")->value2, "4") << "the ad flow unlocks later";
    AdInfo::next_ad_type = "none";
    goal().setSuccess();
    EXPECT_EQ(dao.selectValue("curr_last_stage")->value2, "5");
}

}  // namespace
}  // namespace gorge
