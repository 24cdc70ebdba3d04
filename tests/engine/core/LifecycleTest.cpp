/*
 * Drives a headless engine frame by frame and checks when component callbacks run, how objects are
 * created, found, copied and destroyed, and when scenes change. Small components leave traces:
 * some append to the shared list calls, others keep counters or a string. A test acts, runs
 * frames, then compares the trace or the logged errors. runFrames steps 0.02 s a frame, which the
 * expected counts and times rest on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/resources.h"
#include "platform/scene.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"

using namespace gorge;

namespace {
// Shared by the recording components and the tests. Tests clear it midway so that a comparison
// covers just the calls made after that point.
std::vector<std::string> calls;

// Records every callback with its object's name.
class Recorder : public Behaviour {
public:
    void Awake() override { calls.push_back(name() + ".Awake"); }
    void OnEnable() override { calls.push_back(name() + ".OnEnable"); }
    void Start() override { calls.push_back(name() + ".Start"); }
    void FixedUpdate() override { calls.push_back(name() + ".FixedUpdate"); }
    void Update() override { calls.push_back(name() + ".Update"); }
    void LateUpdate() override { calls.push_back(name() + ".LateUpdate"); }
    void OnGUI() override { calls.push_back(name() + ".OnGUI"); }
    void OnDisable() override { calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(name() + ".OnDestroy"); }
};

// Throws in each Update, so the number of logged errors shows whether the engine goes on calling
// it after a failure.
class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Dereferences target without checking it. While the target lives, its name lands in calls; once
// it is gone, the arrow operator throws inside Update.
class UsesDeadRef : public Behaviour {
public:
    Ref<GameObject> target;
    void Update() override { calls.push_back(target->name()); }
};

class Counter : public Behaviour {
public:
    int updates = 0, fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

// heard stays empty until a message gets through, so an empty string proves that none was
// delivered.
class Listener : public Behaviour {
public:
    std::string heard;
    void Hear(std::string s) { heard = s; }
};
}  // namespace

GORGE_COMPONENT(Recorder) {}
GORGE_COMPONENT(Counter) {}
// The copying test relies on target being carried over to the clone and remapped there.
GORGE_COMPONENT(UsesDeadRef) { t.Field("target", &UsesDeadRef::target); }
// The string is the name SendMessage looks up; a name not registered here makes it return false.
GORGE_COMPONENT(Listener) { t.Method("Hear", &Listener::Hear); }

class Lifecycle : public test::HeadlessWorld {
protected:
    // calls is a global and outlives the fixture, so what an earlier test recorded has to go
    // first.
    Lifecycle() { calls.clear(); }
};

TEST_F(Lifecycle, CallbacksRunInFrameOrderAcrossSeveralFixedSteps) {
    GameObject::Create("a").AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    // Set explicitly because the step counts below depend on it.
    Time::setFixedDeltaTime(0.02f);
    engine.frame(0.05f);  // 2.5 fixed steps' worth: two run now, the half carries over
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                               "a.OnGUI"}));
    calls.clear();
    engine.frame(0.01f);  // 0.06 in all: the third step is due now
    // Start is missing here because it ran in the first frame and does not run again.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(Lifecycle, FrameTimeIsClampedToTheMaximum) {
    Time::setMaximumDeltaTime(0.1f);
    auto& c = GameObject::Create("c").AddComponent<Counter>();
    // The 5 s are cut to 0.1 s, which at 0.02 s a step makes 5 fixed steps instead of 250.
    // Unscaled time still advances by the full 5 s.
    engine.frame(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_EQ(c.fixedUpdates, 5);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 5.0f);
}

TEST_F(Lifecycle, TimeScaleZeroStopsFixedStepsButNotUpdates) {
    auto& c = GameObject::Create("c").AddComponent<Counter>();
    Time::setTimeScale(0);
    // Ten frames of 0.02 s add 0.2 s of unscaled time, but scaled by zero they add nothing towards
    // a fixed step.
    runFrames(10);
    EXPECT_EQ(c.fixedUpdates, 0);
    EXPECT_EQ(c.updates, 10);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::time(), 0);
    EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-5f);
    Time::setTimeScale(1);
    runFrames(1);
    // One step, not eleven: the paused frames were not saved up to be caught up later.
    EXPECT_EQ(c.fixedUpdates, 1);
}

TEST_F(Lifecycle, AnExceptionSkipsOnlyThatCallback) {
    GameObject::Create("bad").AddComponent<Thrower>();
    auto& good = GameObject::Create("good").AddComponent<Counter>();
    runFrames(3);
    EXPECT_EQ(good.updates, 3);
    // One error for each of the three frames: a component that throws stays enabled and is called
    // again.
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_NE(errors()[0].find("Thrower.Update on 'bad': boom"), std::string::npos) << errors()[0];
}

TEST_F(Lifecycle, ADestroyedHandleThrowsNullReference) {
    GameObject& victim = GameObject::Create("victim");
    auto& user = GameObject::Create("user").AddComponent<UsesDeadRef>();
    user.target = Ref<GameObject>(victim);
    runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"victim"}));
    Object::Destroy(&victim);
    EXPECT_TRUE(user.target.valid());  // destruction waits for the end of the frame
    // The victim is removed when this frame ends, so the handle turns invalid without anyone
    // resetting it.
    runFrames(1);
    EXPECT_FALSE(user.target.valid());
    // The first Update that runs with the target gone; its error is the last one in the log.
    runFrames(1);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("UsesDeadRef.Update on 'user'"), std::string::npos) << errors().back();
    // A handle that was never set throws in the same way. No engine callback surrounds this call,
    // so the exception reaches the test itself.
    Ref<GameObject> empty;
    EXPECT_THROW(empty->name(), NullReferenceError);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsGameTime) {
    GameObject& go = GameObject::Create("later");
    go.AddComponent<Recorder>();
    Object::Destroy(&go, 0.5f);
    runFrames(20);  // 0.4 s
    EXPECT_TRUE(go.alive());
    Time::setTimeScale(0);
    // 50 frames are a full second of real time, twice the delay, so a timer on unscaled time would
    // have fired here.
    runFrames(50);  // paused: game time stands
    EXPECT_TRUE(go.alive());
    Time::setTimeScale(1);
    calls.clear();
    // Six more frames bring game time to 0.52 s, just past the 0.5 s delay.
    runFrames(6);
    EXPECT_FALSE(Ref<GameObject>().valid());
    // Searched for rather than compared as a whole list, since the frames before the end record
    // their own callbacks too.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "later.OnDestroy"), calls.end());
}

TEST_F(Lifecycle, DeactivatingRunsOnDisableAndStopsCallbacks) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("k");
    child.transform().setParent(&parent.transform());
    auto& c = child.AddComponent<Counter>();
    child.AddComponent<Recorder>();
    runFrames(1);
    calls.clear();
    // OnDisable reaches the child during this call, with no frame in between.
    parent.setActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"k.OnDisable"}));
    // The child's own flag stays on; it is inactive in the hierarchy because its parent is. That
    // is why activating the parent is enough to bring it back.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    runFrames(2);
    // The one update comes from the frame before the parent was switched off.
    EXPECT_EQ(c.updates, 1);
    EXPECT_FALSE(GameObject::Find("k"));
    calls.clear();
    parent.setActive(true);
    // Reactivation repeats OnEnable but not Awake, which has already run.
    EXPECT_EQ(calls, (std::vector<std::string>{"k.OnEnable"}));
}

TEST_F(Lifecycle, AwakeOfAnInactiveObjectWaitsForActivation) {
    GameObject& go = GameObject::Create("sleeper");
    // Must come before AddComponent, which would otherwise run Awake at once.
    go.setActive(false);
    go.AddComponent<Recorder>();
    runFrames(1);
    EXPECT_TRUE(calls.empty());
    go.setActive(true);
    runFrames(1);
    // The list spans the activation and the frame after it. Awake is not lost, just late, and it
    // still comes before OnEnable and Start.
    EXPECT_EQ(calls, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable", "sleeper.Start", "sleeper.FixedUpdate",
                                               "sleeper.Update", "sleeper.LateUpdate", "sleeper.OnGUI"}));
}

TEST_F(Lifecycle, LookupsByNamePathTagAndType) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid");
    GameObject& leaf = GameObject::Create("leaf");
    mid.transform().setParent(&root.transform());
    leaf.transform().setParent(&mid.transform());
    leaf.setTag("Player");
    auto& counter = leaf.AddComponent<Counter>();
    EXPECT_EQ(GameObject::Find("leaf").getOrNull(), &leaf);
    EXPECT_EQ(GameObject::Find("root/mid/leaf").getOrNull(), &leaf);
    // A path has to name each level; this one skips mid.
    EXPECT_FALSE(GameObject::Find("root/leaf"));
    EXPECT_FALSE(GameObject::Find("Leaf"));  // names are case-sensitive
    // The path is relative to the transform it is called on, so root itself is left out.
    EXPECT_EQ(root.transform().Find("mid/leaf").getOrNull(), &leaf.transform());
    EXPECT_EQ(GameObject::FindWithTag("Player").getOrNull(), &leaf);
    EXPECT_EQ(GameObject::FindObjectOfType<Counter>().getOrNull(), &counter);
    EXPECT_EQ(root.GetComponentInChildren<Counter>().getOrNull(), &counter);
    // The search upwards begins with the object itself: the counter sits on leaf, not on a parent.
    EXPECT_EQ(leaf.GetComponentInParent<Counter>().getOrNull(), &counter);
    // Plain GetComponent does not look into children, where the counter is.
    EXPECT_FALSE(root.GetComponent<Counter>());
}

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    GameObject& original = GameObject::Create("box");
    GameObject& inner = GameObject::Create("inner");
    inner.transform().setParent(&original.transform());
    GameObject& outside = GameObject::Create("outside");
    auto& u = original.AddComponent<UsesDeadRef>();
    u.target = Ref<GameObject>(inner);
    original.AddComponent<Recorder>();
    // Drops what the original recorded, leaving the list to the copy.
    calls.clear();
    GameObject& copy = GameObject::Instantiate(original, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(copy.name(), "box(Clone)");
    EXPECT_EQ(calls, (std::vector<std::string>{"box(Clone).Awake", "box(Clone).OnEnable"}));  // Start comes later
    EXPECT_EQ(copy.transform().position(), Vector3(1, 2, 3));
    ASSERT_EQ(copy.transform().childCount(), 1);
    auto copied = copy.GetComponent<UsesDeadRef>();
    // The clone's target must be its own inner child. Left unmapped, it would still point into the
    // original tree.
    EXPECT_EQ(copied->target.getOrNull(), &copy.transform().GetChild(0).gameObject());
    // A reference out of the tree stays as it was.
    u.target = Ref<GameObject>(outside);
    GameObject& second = GameObject::Instantiate(original);
    EXPECT_EQ(second.GetComponent<UsesDeadRef>()->target.getOrNull(), &outside);
    // The suffix is appended again even when the name already ends in it.
    EXPECT_EQ(GameObject::Instantiate(copy).name(), "box(Clone)(Clone)");
}

TEST_F(Lifecycle, ObjectsKeptAcrossSceneLoadsSurviveAndOthersGo) {
    GameObject& kept = GameObject::Create("kept");
    GameObject& gone = GameObject::Create("gone");
    // The mark has to be set before the load, which removes the objects without it.
    Object::DontDestroyOnLoad(kept);
    loadSceneText(R"({"objects": [{"name": "fresh"}]})", "next");
    EXPECT_TRUE(kept.alive());
    EXPECT_TRUE(GameObject::Find("kept"));
    // Looked up by name because the reference gone must not be used once the load has destroyed
    // its object.
    EXPECT_FALSE(GameObject::Find("gone"));
    EXPECT_TRUE(GameObject::Find("fresh"));
    EXPECT_EQ(engine.activeSceneName(), "next");
    (void)gone;
}

TEST_F(Lifecycle, SceneLoadHappensAtTheEndOfTheFrame) {
    GameObject::Create("old").AddComponent<Recorder>();
    // This is just a request: the old scene stays in place until the frame ends, so a script
    // calling it can finish its work.
    SceneManager::LoadScene("tests/empty_stage");
    EXPECT_TRUE(GameObject::Find("old"));
    runFrames(1);
    EXPECT_FALSE(GameObject::Find("old"));
    // An object that the loaded scene file brings with it, proof that its contents arrived and not
    // just its name.
    EXPECT_TRUE(GameObject::Find("gameScenario"));
    EXPECT_EQ(SceneManager::activeSceneName(), "tests/empty_stage");
}

TEST_F(Lifecycle, AnUnknownSceneIsLoggedAndTheCurrentOneStays) {
    GameObject::Create("still-here");
    SceneManager::LoadScene("no/such/scene");
    runFrames(1);
    EXPECT_TRUE(GameObject::Find("still-here"));
    // The failed load ends in one logged error and not in an exception, and the running scene is
    // kept.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("no scene named 'no/such/scene'"), std::string::npos);
}

TEST_F(Lifecycle, ABareSceneNameFindsTheOneSceneOfThatNameInASubfolder) {
    SceneManager::LoadScene("empty_stage");
    runFrames(1);
    // The active name is the full path below the scenes folder, even though the bare name was
    // asked for.
    EXPECT_EQ(SceneManager::activeSceneName(), "tests/empty_stage");
    EXPECT_TRUE(errors().empty());

    // Two scenes of one name in different folders: the bare name is ambiguous and loads nothing.
    test::TempFolder assets;
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directories(assets.path + "/scenes/" + folder);
        std::ofstream(assets.path + "/scenes/" + folder + "/twin.json") << R"({"objects": []})";
    }
    // The asset folder is process-wide. It is saved here and put back below so that later tests
    // find their scenes; the checks in between use EXPECT, which does not leave the test early on
    // failure.
    const std::string saved = Resources::assetDir();
    Resources::setAssetDir(assets.path);
    EXPECT_FALSE(SceneManager::SceneExists("twin"));
    // With its folder given, the name is unique again.
    EXPECT_TRUE(SceneManager::SceneExists("a/twin"));
    Resources::setAssetDir(saved);
}

TEST_F(Lifecycle, MessagesByObjectNameReachRegisteredMethods) {
    auto& l = GameObject::Create("handler").AddComponent<Listener>();
    ASSERT_TRUE(GameObject::Find("handler")->SendMessage("Hear", "loaded"));
    EXPECT_EQ(l.heard, "loaded");
    EXPECT_FALSE(GameObject::Find("handler")->SendMessage("Nope", "x"));

    // An inactive object gets no messages: its components may not even be awake.
    GameObject& asleep = GameObject::Create("asleep");
    asleep.setActive(false);
    auto& unwoken = asleep.AddComponent<Listener>();
    // Hear is registered and would match, so the refusal is due to the object being inactive.
    EXPECT_FALSE(asleep.SendMessage("Hear", "x"));
    EXPECT_EQ(unwoken.heard, "");
}
