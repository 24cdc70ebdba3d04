// The turn hint: arrow presses and releases switch the character's three pose flags.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputSystem.h"
#include "input/LeftRightAnimation.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

class TurnHint : public test::HeadlessWorld {
protected:
    void SetUp() override {
        loadSceneText(R"({"objects": [
            {"prefab": "rider", "name": "stand_rider", "overrides": {"Animator.controller": "animation/turn_hint.json"},
             "components": [{"type": "LeftRightAnimation"}]}]})",
                      "turn_hint_rules");
        runFrames(1);
        animator_ = GameObject::Find("stand_rider")->GetComponent<Animator>();
        ASSERT_TRUE(animator_.valid() && animator_->isValid());
    }
    void key(const char* name, bool down) { InputSystem::instance()->onKey(name, down); }
    // The three flags as "L R I", '-' for false.
    std::string flags() const {
        std::string s;
        s += animator_->GetBool("leftturn") ? 'L' : '-';
        s += animator_->GetBool("rightturn") ? 'R' : '-';
        s += animator_->GetBool("ideal") ? 'I' : '-';
        return s;
    }
    Ref<Animator> animator_;
};

TEST_F(TurnHint, RightPressedWhileLeftIsHeldTurnsRightAndReleasingLeftRestsThoughRightIsHeld) {
    key("LeftArrow", true);
    runFrames(1);
    EXPECT_EQ(flags(), "L--");
    key("RightArrow", true);
    runFrames(1);
    EXPECT_EQ(flags(), "-R-");
    key("LeftArrow", false);
    runFrames(1);
    EXPECT_EQ(flags(), "--I");
    runFrames(20);  // holding changes nothing more; the pose has faded to rest
    EXPECT_EQ(flags(), "--I");
    EXPECT_EQ(animator_->GetCurrentStateName(0), "ideal");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TurnHint, BothPressedTogetherTurnLeftAndATapEndsAtRest) {
    key("LeftArrow", true);
    key("RightArrow", true);
    runFrames(1);
    EXPECT_EQ(flags(), "L--");
    EXPECT_EQ(animator_->GetCurrentStateName(0), "leftturn");
    key("LeftArrow", false);
    key("RightArrow", false);
    runFrames(1);
    EXPECT_EQ(flags(), "--I");
    // A press and release between two frames: the press shows in one frame, the release in the next.
    key("RightArrow", true);
    key("RightArrow", false);
    runFrames(2);
    EXPECT_EQ(flags(), "--I");
}

}  // namespace
}  // namespace gorge
