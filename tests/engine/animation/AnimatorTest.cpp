// The animator: controller files, blends, transitions, layers and speed on a small arm, the
// errors of bad controllers, and the two IK solvers.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/LimbIK.h"
#include "platform/animation.h"
#include "platform/resources.h"
#include "support/HeadlessWorld.h"
#include "support/VectorExpect.h"

namespace gorge::test {
namespace {

// An arm of three nodes: "root/arm" (at the shoulder), "arm/forearm" 0.3 m down, "forearm/hand" 0.3 m down.
constexpr const char* kArmScene = R"({"objects": [
  {"name": "char", "components": [{"type": "Animator", "controller": "animation/tests/arm.json"}],
   "children": [{"name": "root", "children": [{"name": "arm", "position": [0, 1.5, 0],
     "children": [{"name": "forearm", "position": [0, -0.3, 0], "children": [{"name": "hand", "position": [0, -0.3, 0]}]}]}]}]}]})";

// Lifts the arm forward: "down" is the bind pose, "up" turns it 90 degrees about x.
constexpr const char* kLiftClips = R"("clips": {
    "down": {"bones": {"root/arm": {"rotation": [[0, 0, 0, 0]]}}},
    "up": {"bones": {"root/arm": {"rotation": [[0, -90, 0, 0]]}}},
    "swing": {"length": 1, "bones": {"root/arm": {"rotation": [[0, 0, 0, 0], [1, -90, 0, 0]]}}},
    "twist": {"bones": {"root/arm/forearm": {"rotation": [[0, 0, 40, 0]]}}}})";

// Redirects Resources to a temporary folder while a test runs, so that the fixed controller path
// in kArmScene leads to the JSON that the test passed to load().
class AnimatorOnAnArm : public HeadlessWorld {
protected:
    AnimatorOnAnArm() { Resources::setGeneratedDir(assets_.path); }
    // Members are destroyed after this body, so Resources has left the folder before assets_ goes.
    ~AnimatorOnAnArm() override { Resources::setGeneratedDir(generatedBefore_); }

    void writeController(const std::string& json) {
        std::filesystem::create_directories(assets_.path + "/animation/tests");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // load() reads the scene that refers to it.
        std::ofstream(assets_.path + "/animation/tests/arm.json") << json;
    }
    Animator& load(const std::string& controllerJson) {
        writeController(controllerJson);
        loadSceneText(kArmScene, "arm");
        return *GameObject::Find("char")->GetComponent<Animator>();
    }
    // The angle to identity has no sign: a lift backward or a turn about another axis would read
    // the same.
    static float armLift() {  // degrees the arm is turned forward (about -x)
        return Quaternion::Angle(GameObject::Find("char")->transform().Find("root/arm")->localRotation(), Quaternion::identity());
    }

private:
    // This initializer runs before the constructor body, so it still sees the earlier folder.
    std::string generatedBefore_ = Resources::generatedDir();
    TempFolder assets_;
};

TEST_F(AnimatorOnAnArm, BlendsClipsByAFloatAndFadesIntoAStateOnABool) {
    Animator& a = load(std::string("{") + kLiftClips + R"(,
        "parameters": {"lift": 0, "swinging": false},
        "layers": [{"states": [{"name": "lift", "x": "lift", "xs": [0, 1], "clips": ["down", "up"]},
                               {"name": "swing", "clip": "swing"}],
                    "transitions": [{"to": "swing", "when": {"swinging": true}, "duration": 0.2}]}]})");
    ASSERT_TRUE(a.isValid());
    // Halfway between the xs 0 and 1, so halfway between "down" at 0 degrees and "up" at 90.
    a.SetFloat("lift", 0.5f);
    runFrames(1);
    EXPECT_NEAR(armLift(), 45, 0.1f);
    a.SetFloat("lift", 2);  // beyond the last clip: held at it
    runFrames(1);
    EXPECT_NEAR(armLift(), 90, 0.1f);

    // With "lift" back at 0 the outgoing state holds the arm at 0 degrees, so the reading during
    // the fade is the swing's share alone: 0.5 * 9 = 4.5.
    a.SetFloat("lift", 0);
    a.SetBool("swinging", true);
    runFrames(5, 0.02f);  // half the fade; the swing clip is at 0.1 s, 9 degrees
    // The state being faded into already counts as the current one halfway through the fade.
    EXPECT_EQ(a.GetCurrentStateName(0), "swing");
    EXPECT_NEAR(armLift(), 0.5f * 9, 0.5f);
    // Another 0.4 s makes 0.5 s since the transition began; the 0.2 s fade is over and the swing
    // alone gives 0.5 * 90 = 45.
    runFrames(20, 0.02f);  // at 0.5 s into the swing
    EXPECT_NEAR(armLift(), 45, 0.5f);
    // Speed 0 must freeze the clip: the next 0.2 s would otherwise carry the swing on to 0.7 * 90
    // = 63 degrees.
    a.setSpeed(0);
    runFrames(10, 0.02f);
    EXPECT_NEAR(armLift(), 45, 0.5f);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(AnimatorOnAnArm, AHigherLayerBlendsOverTheBonesItsClipsName) {
    Animator& a = load(std::string("{") + kLiftClips + R"(,
        "layers": [{"states": [{"name": "up", "clip": "up"}]},
                   {"name": "over", "weight": 0.5, "states": [{"name": "down", "clip": "down"}]},
                   {"name": "wrist", "weight": 1, "states": [{"name": "twist", "clip": "twist"}]}]})");
    runFrames(1);
    // The base layer lifts the arm to 90 and "over" pulls it halfway to the 0 of "down".
    EXPECT_NEAR(armLift(), 45, 0.1f);
    // Layers are indexed in file order with the base at 0, so this switches off "over".
    a.SetLayerWeight(1, 0);
    runFrames(1);
    EXPECT_NEAR(armLift(), 90, 0.1f);  // the wrist layer names only the forearm
    EXPECT_NEAR(GameObject::Find("char")->transform().Find("root/arm/forearm")->localEulerAngles().y, 40, 0.1f);
    EXPECT_EQ(a.layerCount(), 3);
}

struct BadController {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* json;
    const char* entry;  // what the one error must name
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class BadControllers : public AnimatorOnAnArm, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllers, LogOneErrorNamingFileAndEntryAndKeepTheBindPose) {
    const BadController& c = GetParam();
    Animator& a = load(c.json);
    runFrames(3);
    EXPECT_FALSE(a.isValid());
    a.SetFloat("lift", 1);  // harmless on a rejected controller
    runFrames(1);
    EXPECT_NEAR(armLift(), 0, 1e-4f);
    // Four frames and a SetFloat have gone by, so an error repeated per frame or per call would
    // show here. It is an ASSERT because the next lines index errors()[0].
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("animation/tests/arm.json"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find(c.entry), std::string::npos) << errors()[0];
}

// The entry text is matched as a substring of the logged error. A parameter's type comes from its
// initial value: "lift": true declares a bool and "lift": 0 a float, which is what the two
// parameter cases turn on. Rotation keys are a time followed by three angles, so [1, 2, 3] is one
// number short. Bone paths are looked up in kArmScene, which has "root/arm" but no "root/leg".
INSTANTIATE_TEST_SUITE_P(Animator, BadControllers, ::testing::Values(
    BadController{"NotJson", R"({"layers": [)", "not valid JSON"},
    BadController{"UnknownBone", R"({"clips": {"c": {"bones": {"root/leg": {"rotation": [[0, 1, 0, 0]]}}}},
        "layers": [{"states": [{"name": "s", "clip": "c"}]}]})", "clip 'c' names bone 'root/leg'"},
    BadController{"BlendOnABool", R"({"parameters": {"lift": true}, "clips": {"c": {"bones": {}}},
        "layers": [{"states": [{"name": "s", "x": "lift", "xs": [0], "clips": ["c"]}]}]})", "state 's' x: parameter 'lift' is a bool"},
    BadController{"TransitionOnAFloat", R"({"parameters": {"lift": 0}, "clips": {"c": {"bones": {}}},
        "layers": [{"states": [{"name": "s", "clip": "c"}], "transitions": [{"to": "s", "when": {"lift": true}}]}]})",
        "parameter 'lift' must be a bool"},
    BadController{"UnknownClip", R"({"layers": [{"states": [{"name": "s", "clip": "nope"}]}]})", "state 's': no clip 'nope'"},
    BadController{"KeyWithoutTime", R"({"clips": {"c": {"bones": {"root/arm": {"rotation": [[1, 2, 3]]}}}},
        "layers": [{"states": [{"name": "s", "clip": "c"}]}]})", "clip 'c' bone 'root/arm' rotation"},
    BadController{"MissingClipFile", R"({"clips": {"c": "animation/tests/none.json"},
        "layers": [{"states": [{"name": "s", "clip": "c"}]}]})", "cannot read 'animation/tests/none.json'"},
    BadController{"NumberOfTheWrongType", R"({"clips": {"c": {"length": "long", "bones": {}}},
        "layers": [{"states": [{"name": "s", "clip": "c"}]}]})", "clip 'c' length"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorOnAnArm, AParameterOfTheWrongTypeAtRunTimeLogsOncePerName) {
    Animator& a = load(std::string("{") + kLiftClips + R"(, "parameters": {"lift": 0},
        "layers": [{"states": [{"name": "up", "clip": "up"}]}]})");
    for (int i = 0; i < 3; ++i) {
        a.SetBool("lift", true);
        a.SetFloat("missing", 1);
    }
    // Six bad calls but two names, so two errors; the rejected SetBool also leaves the float at
    // its initial 0.
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_FLOAT_EQ(a.GetFloat("lift"), 0);
}

// ---------------------------------------------------------------------------------------------
// IK

class ArmIK : public HeadlessWorld {
protected:
    ArmIK() {
        shoulder.transform().setPosition({0, 1.5f, 0});
        elbow.transform().setParent(&shoulder.transform(), false);
        // The bend gives the three joints a plane to fold in. It also makes the upper bone
        // sqrt(0.3² + 0.05²), about 0.304 m, so the full reach is about 0.604 m.
        elbow.transform().setLocalPosition({0, -0.3f, 0.05f});  // a slight bend forward
        hand.transform().setParent(&elbow.transform(), false);
        hand.transform().setLocalPosition({0, -0.3f, 0});
    }
    // Created after the HeadlessWorld base and before the constructor body, which links them into
    // a chain.
    GameObject& shoulder = GameObject::Create("arm");
    GameObject& elbow = GameObject::Create("forearm");
    GameObject& hand = GameObject::Create("hand");
};

TEST_F(ArmIK, ReachesATargetKeepingTheBonesAndTheElbowSide) {
    // Measured before the first solve, so that a small stretch cannot build up unnoticed from
    // target to target.
    const float upper = Vector3::Distance(shoulder.transform().position(), elbow.transform().position());
    // The targets lie about 0.52, 0.42 and 0.41 m from the shoulder, all within reach. The pose is
    // not reset between them, so a solve starts from the previous result.
    for (Vector3 target : {Vector3{0.3f, 1.2f, 0.3f}, Vector3{-0.2f, 1.6f, 0.35f}, Vector3{0, 1.1f, 0.1f}}) {
        anim::SolveTwoBone(shoulder.transform(), elbow.transform(), hand.transform(), target, 1);
        expectNear(hand.transform().position(), target, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(shoulder.transform().position(), elbow.transform().position()), upper, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(elbow.transform().position(), hand.transform().position()), 0.3f, 1e-4f);
    }
    // Out of reach: straight, pointing at it.
    const Vector3 far{0, 1.5f, 2};
    anim::SolveTwoBone(shoulder.transform(), elbow.transform(), hand.transform(), far, 1);
    // The target is 2 m away at shoulder height, so only the direction can match: from shoulder to
    // hand it must be straight along z.
    expectNear((hand.transform().position() - shoulder.transform().position()).normalized(), Vector3::forward(), 1e-3f);
    // Half weight lands between the pose and the solution.
    anim::SolveTwoBone(shoulder.transform(), elbow.transform(), hand.transform(), {0, 0.9f, 0}, 0.5f);
    // The hand starts near shoulder height, 1.5, and this target, 0.6 m below the shoulder, is
    // just within reach. Full weight would bring the hand down to 0.9; half weight must leave it
    // clearly higher.
    EXPECT_GT(hand.transform().position().y, 0.95f);
}

TEST_F(ArmIK, LookAtTurnsByItsWeightUpToItsLimit) {
    GameObject& head = GameObject::Create("Head");
    // Equal x and z put the target 45 degrees to the side, inside the limit of 70, so full weight
    // turns the whole way.
    anim::LookAt(head.transform(), {10, 0, 10}, 1, 70);
    EXPECT_NEAR(Vector3::Angle(head.transform().forward(), Vector3::forward()), 45, 0.01f);
    // LookAt turns the head from its present rotation, so without this reset the half weight would
    // start from a head already facing the target.
    head.transform().setRotation(Quaternion::identity());
    anim::LookAt(head.transform(), {10, 0, 10}, 0.5f, 70);
    EXPECT_NEAR(Vector3::Angle(head.transform().forward(), Vector3::forward()), 22.5f, 0.01f);
    head.transform().setRotation(Quaternion::identity());
    anim::LookAt(head.transform(), {0, 0, -10}, 1, 70);  // behind: only as far as the neck goes
    // The target is 180 degrees away, equally far by either side, so the test checks the size of
    // the turn and not its direction.
    EXPECT_NEAR(Vector3::Angle(head.transform().forward(), Vector3::forward()), 70, 0.01f);
}

}  // namespace
}  // namespace gorge::test
