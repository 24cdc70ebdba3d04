/*
 * Checks how the water reacts to what falls in: a wheel only makes a splash and a sound, while the
 * bike's body also schedules the failure popup for one second later. The tests hand named
 * colliders straight to OnTriggerEnter and then advance game time, so no ride is needed.
 */
#include "sound/SoundManagerScript.h"
#include "stage/WaterBurstTrigger.h"
#include "support/PopupStage.h"

namespace gorge {
namespace {

class WaterTest : public test::PopupStage {
protected:
    WaterBurstTrigger& water() { return component<WaterBurstTrigger>("water"); }
    ParticleSystem& splash() { return component<ParticleSystem>("water/splash"); }
    void fallIn(const std::string& colliderName) { water().OnTriggerEnter(collider(colliderName)); }
};

TEST_F(WaterTest, AWheelOnlySplashes) {
    fallIn("coll_front_wheel");
    EXPECT_TRUE(splash().isEmitting());
    EXPECT_TRUE(SoundManagerScript::instance->waterBurstSound->isPlaying());
    EXPECT_EQ(splash().transform().position(), collider("coll_front_wheel").transform().position());
    runSeconds(2);
    EXPECT_FALSE(popupOpen());
    // The latch stays set after a wheel; the body's entry is what clears it.
    EXPECT_TRUE(water().latch);
}

TEST_F(WaterTest, TheBodyOpensTheFailurePopupOneSecondLater) {
    fallIn("coll_bike_body2");
    EXPECT_TRUE(splash().isEmitting());
    runSeconds(0.96f);
    EXPECT_FALSE(popupOpen());
    runSeconds(0.06f);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(form(), "R");
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the bike stays live under the popup";
}

TEST_F(WaterTest, APauseHoldsTheOneSecondWait) {
    fallIn("coll_bike_body2");
    runSeconds(0.5f);
    pressBack();  // two frames
    runSeconds(3);
    pressBack();
    EXPECT_FALSE(popupOpen()) << "the pause closed and the wait is not over";
    runSeconds(0.4f);
    EXPECT_FALSE(popupOpen());
    runSeconds(0.1f);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(form(), "R");
}

// Entries come at 0, 1, 2 and 3 seconds. The splash still runs 2.2 seconds after the last one and
// has stopped by 2.4, so its window is counted from the latest entry.
TEST_F(WaterTest, EachEntryRestartsTheSplashWindowAndASecondBodyEntrySchedulesNothing) {
    for (int i = 0; i < 3; ++i) {
        fallIn(i == 1 ? "coll_bike_body2" : "coll_front_wheel");
        runSeconds(1);
    }
    fallIn("coll_bike_body2");
    runSeconds(2.2f);
    EXPECT_TRUE(splash().isEmitting());
    runSeconds(0.2f);
    EXPECT_FALSE(splash().isEmitting());
    // Closing the failure popup shows that no second one was scheduled.
    pressBack();
    pressBack();
    // Two seconds outlast the one-second wait, so a popup still pending would have opened by now.
    runSeconds(2);
    EXPECT_FALSE(popupOpen());
}

}  // namespace
}  // namespace gorge
