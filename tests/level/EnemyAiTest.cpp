// The chasing creature: the animation rule by path length, and the chase routine over a baked mesh.

#include <gtest/gtest.h>

#include "level/enemy_ai.h"
#include "level/playShark.h"
#include "engine/physics/PhysicsFixture.h"

namespace gorge::test {
namespace {

// A path length and the two flags ChooseAnimation must leave for it.
struct LengthCase {
    const char* name;
    float d;
    bool run, attack;
};

class AnimationByPathLength : public HeadlessWorld, public testing::WithParamInterface<LengthCase> {};

TEST_P(AnimationByPathLength, PicksIdleRunOrAttack) {
    auto& anim = GameObject::Create("beast").AddComponent<CreatureAnimator>();
    // Both flags start as the opposite of the expected result, so the rule has to write each of
    // them; one left untouched fails the case.
    anim.SetBool("isRun", !GetParam().run);
    anim.SetBool("isAttack", !GetParam().attack);
    enemy_ai::ChooseAnimation(GetParam().d, anim);
    EXPECT_EQ(anim.GetBool("isRun"), GetParam().run);
    EXPECT_EQ(anim.GetBool("isAttack"), GetParam().attack);
}

// Lengths up to and including 10 attack, above 10 and up to 200 run, and beyond 200 neither flag
// is set. No path counts as length 0 and so falls into the attack range.
INSTANTIATE_TEST_SUITE_P(Rule, AnimationByPathLength,
                         testing::Values(LengthCase{"noPath", 0, false, true}, LengthCase{"close", 4, false, true},
                                         LengthCase{"exactlyTen", 10, false, true},
                                         LengthCase{"justOverTen", 10.01f, true, false},
                                         LengthCase{"exactly200", 200, true, false},
                                         LengthCase{"justOver200", 200.01f, false, false},
                                         LengthCase{"far", 900, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A creature at z -20 and a target at z 35 with a rock between them on the straight line, so the
// agent has to go round it.
class Chase : public PhysicsWorldTest {
protected:
    void SetUp() override {
        ground(40);
        box("rock", {0, 1, 10}, {20, 2, 2}, 0);
        GameObject::Create("navmesh").AddComponent<NavMeshSurface>().cellSize = 0.4f;
        target_ = &GameObject::Create("rigid_bike");
        target_->transform().setPosition({0, 0, 35});
        GameObject& beast = GameObject::Create("beast");
        beast.transform().setPosition({0, 0, -20});
        auto& agent = beast.AddComponent<NavMeshAgent>();
        agent.speed = 8;
        agent.stoppingDistance = 2;
        anim_ = &beast.AddComponent<CreatureAnimator>();
        ai_ = &beast.AddComponent<enemy_ai>();
        ai_->trace_target = Ref<GameObject>(target_);
        beast_ = &beast;
    }
    GameObject* target_ = nullptr;
    GameObject* beast_ = nullptr;
    CreatureAnimator* anim_ = nullptr;
    enemy_ai* ai_ = nullptr;
};

// The path is at least 55 long, between 10 and 200, so the first decision is to run. At speed 8,
// three seconds cover at most 24 units, and asking for 15 leaves room for the detour.
TEST_F(Chase, RunsRoundTheRockToTheTargetAndAttacks) {
    runFrames(1);
    EXPECT_TRUE(anim_->GetBool("isRun"));
    EXPECT_FALSE(anim_->GetBool("isAttack"));
    Vector3 start = beast_->transform().position();
    runSeconds(3);
    EXPECT_GT(beast_->transform().position().z, start.z + 15) << "on its way";
    runSeconds(9);
    Vector3 p = beast_->transform().position();
    // Height is left out of the distance. The agent stops about 2 from the target, so 3 leaves a
    // little slack.
    EXPECT_LT(Vector3::Distance({p.x, 0, p.z}, {0, 0, 35}), 3);
    EXPECT_TRUE(anim_->GetBool("isAttack"));
    EXPECT_FALSE(anim_->GetBool("isRun"));
    // The target rides away: the destination follows within a second, and it runs again.
    target_->transform().setPosition({30, 0, -30});
    // The routine decides again about once a second, and 1.1 s is sure to contain one decision.
    // The new target is some 70 away, well over the attack limit of 10.
    runSeconds(1.1f);
    EXPECT_EQ(ai_->agent->destination(), (Vector3{30, 0, -30}));
    EXPECT_TRUE(anim_->GetBool("isRun"));
    EXPECT_TRUE(errors().empty());
}

// The target is put 2 units from the creature's start, so the next decision must switch to attack.
// While time is stopped that decision may not come; it follows once the scale is back at 1.
TEST_F(Chase, PauseHoldsTheRoutineAndStopEndsIt) {
    runFrames(1);
    Time::setTimeScale(0);
    target_->transform().setPosition({0, 0, -18});
    runSeconds(3);
    EXPECT_TRUE(anim_->GetBool("isRun")) << "paused: no step runs";
    Time::setTimeScale(1);
    runSeconds(1.1f);
    EXPECT_TRUE(anim_->GetBool("isAttack"));

    ai_->stop();
    // This spot is far enough for running, so an attack flag and a destination that both stay as
    // they were show that the routine has ended.
    target_->transform().setPosition({30, 0, 30});
    runSeconds(3);
    EXPECT_TRUE(anim_->GetBool("isAttack")) << "nothing is decided after the stop";
    EXPECT_EQ(ai_->agent->destination(), (Vector3{0, 0, -18}));
}

// A target 60 above the ground has no path, so the length is 0 and the rule picks attack, though
// the agent was still given the point as its destination.
TEST_F(Chase, AnUnreachableTargetMeansAttackWhileTheDestinationIsStillSet) {
    target_->transform().setPosition({0, 60, 0});
    runFrames(1);
    EXPECT_TRUE(anim_->GetBool("isAttack"));
    EXPECT_EQ(ai_->agent->destination(), (Vector3{0, 60, 0}));
}

using PlayShark = HeadlessWorld;

// The style is set before the first frame, so that it is in place when playShark starts the
// motion.
TEST_F(PlayShark, PlaysItsDefaultMotionFromStartUp) {
    GameObject& shark = GameObject::Create("shark");
    auto& anim = shark.AddComponent<CreatureAnimator>();
    anim.style = "swim";
    shark.AddComponent<playShark>();
    runFrames(1);
    EXPECT_TRUE(anim.isPlaying());
}

}  // namespace
}  // namespace gorge::test
