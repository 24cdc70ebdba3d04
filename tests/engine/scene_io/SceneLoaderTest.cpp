/*
 * Loads scenes and prefabs from JSON text into a headless world and checks the live objects that
 * come out, or the error and the untouched world when the text is refused. FieldZoo is a component
 * with a field for each kind of value, registered by name so that JSON can set it and tests can
 * read it back. ScratchPrefabs writes prefab files for a single test and points the resource
 * search at them while it lives, so it has to exist before anything loads them. The refusal tests
 * plant an object called survivor, attempt a bad load, then look for exactly one new error, the
 * survivor still there and no trace of x.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/limits.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "support/HeadlessWorld.h"

using namespace gorge;

namespace {
// One field of each kind the scene files can set.
class FieldZoo : public Behaviour {
public:
    float number = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    AnimationCurve curve;
    std::vector<float> ratios;
    AssetPath picture;
    LayerMask mask;
    Ref<GameObject> self;
    // The three references below differ in what a path must yield: lid wants the object itself,
    // peer wants the FieldZoo on the object the path names, and points wants a transform for each
    // path in a list.
    Ref<GameObject> lid;
    Ref<FieldZoo> peer;
    std::vector<Ref<Transform>> points;
    Action onClick;
    // Adds up the arguments rather than counting calls, so a test sees both that the call arrived
    // and that its argument came through.
    int clicks = 0;
    void Click(int n) { clicks += n; }
};
}  // namespace

// The strings are the names JSON uses, both as keys under a component and after the dot in
// overrides such as "FieldZoo.number". The error tests quote them too, so renaming one means
// changing the scene texts, the tests/crate overrides and the expected messages together.
GORGE_COMPONENT(FieldZoo) {
    t.Field("number", &FieldZoo::number);
    t.Field("count", &FieldZoo::count);
    t.Field("flag", &FieldZoo::flag);
    t.Field("label", &FieldZoo::label);
    t.Field("offset", &FieldZoo::offset);
    t.Field("turn", &FieldZoo::turn);
    t.Field("tint", &FieldZoo::tint);
    t.Field("curve", &FieldZoo::curve);
    t.Field("ratios", &FieldZoo::ratios);
    t.Field("picture", &FieldZoo::picture);
    t.Field("mask", &FieldZoo::mask);
    t.Field("self", &FieldZoo::self);
    t.Field("lid", &FieldZoo::lid);
    t.Field("peer", &FieldZoo::peer);
    t.Field("points", &FieldZoo::points);
    t.Field("onClick", &FieldZoo::onClick);
    t.Method("Click", &FieldZoo::Click);
}

using SceneFiles = test::HeadlessWorld;

namespace {
// Prefab files for one test, in a scratch folder searched after the real assets (as prefabs/scratch/...).
class ScratchPrefabs {
public:
    // The old directory is read in the initialiser list, before the body replaces it; reading it
    // later would save the scratch folder and the destructor would restore the wrong place.
    explicit ScratchPrefabs(const std::string& name)
        : saved_(Resources::generatedDir()), dir_(std::filesystem::path(::testing::TempDir()) / name) {
        std::filesystem::create_directories(dir_ / "prefabs/scratch");
        Resources::setGeneratedDir(dir_.string());
    }
    // Restores the search path even when an ASSERT leaves the test early. The written files stay
    // on disk; a later run with the same folder name overwrites those it writes again.
    ~ScratchPrefabs() { Resources::setGeneratedDir(saved_); }
    // Takes the name without its extension: write("p1", ...) is then loaded as "scratch/p1". The
    // stream is a temporary that closes at the end of the statement, so the text is on disk before
    // any load.
    void write(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / "prefabs/scratch" / (name + ".json")) << json;
    }

private:
    std::string saved_;
    std::filesystem::path dir_;
};
}  // namespace

TEST_F(SceneFiles, LoadsEveryFieldKindAndResolvesPaths) {
    loadSceneText(R"({"objects": [
      {"name": "a", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 4, "tag": "Water",
       "components": [{"type": "FieldZoo", "number": 2.5, "count": 7, "flag": true, "label": "하늘",
         "offset": [1, 0, 0], "turn": [0, 0, 90], "tint": "#ff000080", "curve": [[0, 20], [100, 1]],
         "ratios": [3.1, 1.9], "picture": "stageimg/stage1", "mask": 257, "peer": "b",
         "points": ["b/p1", "b"], "onClick": [{"target": "b", "component": "FieldZoo", "method": "Click", "arg": 2}]}]},
      {"name": "b", "components": [{"type": "FieldZoo"}], "children": [{"name": "p1"}]}
    ]})");
    Ref<GameObject> a = GameObject::Find("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->layer(), 4);
    EXPECT_EQ(a->tag(), "Water");
    EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
    auto z = a->GetComponent<FieldZoo>();
    EXPECT_FLOAT_EQ(z->number, 2.5f);
    EXPECT_EQ(z->count, 7);
    EXPECT_TRUE(z->flag);
    EXPECT_EQ(z->label, "하늘");
    // A quarter turn about z carries right (1, 0, 0) onto up (0, 1, 0), so y comes out as 1.
    EXPECT_NEAR((z->turn * Vector3::right()).y, 1.0f, 1e-5f);
    // The last two hex digits of #ff000080 are alpha: 0x80 is 128, out of 255.
    EXPECT_NEAR(z->tint.a, 128 / 255.0f, 1e-6f);
    // Time 50 is halfway between the keys (0, 20) and (100, 1), so the value is (20 + 1) / 2 =
    // 10.5.
    EXPECT_FLOAT_EQ(z->curve.Evaluate(50), 10.5f);
    EXPECT_EQ(z->ratios.size(), 2u);
    EXPECT_EQ(z->picture.path, "stageimg/stage1");
    // 257 is 256 + 1, so bits 8 and 0 are set and layer 8 is in the mask.
    EXPECT_TRUE(z->mask.Contains(8));
    Ref<GameObject> b = GameObject::Find("b");
    // Object b comes after a in the file, so references can only be resolved once the later
    // objects exist.
    EXPECT_EQ(z->peer.getOrNull(), b->GetComponent<FieldZoo>().getOrNull());
    ASSERT_EQ(z->points.size(), 2u);
    EXPECT_EQ(&z->points[0]->gameObject(), GameObject::Find("b/p1").getOrNull());
    // The call in the file carries arg 2, so one Invoke takes b's clicks from 0 to 2.
    z->onClick.Invoke();
    EXPECT_EQ(b->GetComponent<FieldZoo>()->clicks, 2);
}

TEST_F(SceneFiles, PrefabInstancesTakeOverridesAndKeepInnerReferences) {
    loadSceneText(R"({"objects": [
      {"prefab": "tests/crate", "name": "crate1", "position": [5, 0, 0],
       "overrides": {"FieldZoo.number": 9, "lid/FieldZoo.label": "open"}},
      {"prefab": "tests/crate", "name": "crate2"}
    ]})");
    auto c1 = GameObject::Find("crate1")->GetComponent<FieldZoo>();
    EXPECT_FLOAT_EQ(c1->number, 9);
    EXPECT_EQ(c1->self.getOrNull(), GameObject::Find("crate1").getOrNull());
    EXPECT_EQ(c1->lid.getOrNull(), GameObject::Find("crate1/lid").getOrNull());
    EXPECT_EQ(GameObject::Find("crate1/lid")->GetComponent<FieldZoo>()->label, "open");
    // This is a world position: the 5 in x comes from the override on crate1's root, which the lid
    // follows as its child.
    EXPECT_EQ(GameObject::Find("crate1/lid")->transform().position(), Vector3(5, 1, 0));
    auto c2 = GameObject::Find("crate2")->GetComponent<FieldZoo>();
    // crate2 has no overrides, so it shows the prefab's own number; a 9 here would mean crate1's
    // override had leaked into shared prefab data.
    EXPECT_FLOAT_EQ(c2->number, 1.5f);
    EXPECT_EQ(c2->lid.getOrNull(), GameObject::Find("crate2/lid").getOrNull());
    EXPECT_EQ(GameObject::Find("crate2")->tag(), "Crate");

    GameObject& clone = GameObject::InstantiatePrefab("tests/crate", {0, 3, 0}, Quaternion::identity());
    EXPECT_EQ(clone.name(), "crate(Clone)");
    EXPECT_EQ(clone.GetComponent<FieldZoo>()->lid.getOrNull(), &clone.transform().GetChild(0).gameObject());
}

TEST_F(SceneFiles, APrefabInstancedAtRunTimeReachesSceneRootsWithALeadingSlash) {
    ScratchPrefabs prefabs("scene_root_refs");
    prefabs.write("pointer", R"({"name": "pointer", "components": [{"type": "FieldZoo", "self": "/hub", "peer": "/hub/arm"}]})");
    loadSceneText(R"({"objects": [{"name": "hub", "children": [{"name": "arm", "components": [{"type": "FieldZoo"}]}]}]})");
    // Nothing here goes through loadSceneFromText, which reports failure by its result, so a
    // reference that fails to resolve may surface as an exception; the catch puts its message in
    // the test's failure.
    try {
        GameObject& made = GameObject::InstantiatePrefab("scratch/pointer", {}, Quaternion::identity());
        auto z = made.GetComponent<FieldZoo>();
        EXPECT_EQ(z->self.getOrNull(), GameObject::Find("hub").getOrNull());
        EXPECT_EQ(z->peer.getOrNull(), GameObject::Find("hub/arm")->GetComponent<FieldZoo>().getOrNull());
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

TEST_F(SceneFiles, EachKindOfBadFileGivesOneErrorNamingFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    ScratchPrefabs prefabs("bad_prefab");
    prefabs.write("broken", R"({"name": "broken", "components": [{"type": "FieldZoo", "peer": "nowhere"}]})");
    // The column in the second case, counted on its second line: two spaces, the brace at 3,
    // "name" to 9, the colon at 10, "café" from 12 to 17, and "tag" from 19 to 23. Counting bytes
    // would give 24.
    const Case cases[] = {
        {R"({"objects": [ {"name": )", "scenes/bad.json: not valid JSON"},
        // Syntax errors say where (the end of the bad token), counting characters: the é is two bytes, one column.
        {"{\"objects\": [\n  {\"name\": \"caf\u00e9\" \"tag\": 1}]}", "line 2, column 23:"},
        {R"({"objects": [{"name": "x", "components": [{"type": "BoxColider"}]}]})",
         "unknown component 'BoxColider'; did you mean 'BoxCollider'?"},
        {R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo", "numbr": 1}]}]})",
         "unknown field 'FieldZoo.numbr'; did you mean 'number'?"},
        {R"({"objects": [{"name": "x", "posiiton": [0, 1, 0]}]})", "unknown key 'posiiton'; did you mean 'position'?"},
        {R"({"objects": [{"name": "x", "components": [{"type": "NoSuchThing"}]}]})",
         "scenes/bad.json: object 'x': unknown component 'NoSuchThing'"},
        {R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo", "nope": 1}]}]})",
         "scenes/bad.json: object 'x': unknown field 'FieldZoo.nope'"},
        {R"({"objects": [{"name": "p", "children": [{"name": "x", "components": [{"type": "FieldZoo", "count": "seven"}]}]}]})",
         "scenes/bad.json: object 'p/x': field 'FieldZoo.count': expected a whole number"},
        {R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo", "peer": "ghost"}]}]})",
         "scenes/bad.json: object 'x', field 'FieldZoo.peer': dangling reference 'ghost'"},
        {R"({"objects": [{"prefab": "tests/crate", "overrides": {"FieldZoo.missing": 1}}]})",
         "object 'crate': unknown field 'FieldZoo.missing'"},
        {R"({"objects": [{"name": "x", "colour": 1}]})", "scenes/bad.json: object 'x': unknown key 'colour'"},
        // A fault inside a prefab names the prefab's file, not the scene that uses it.
        {R"({"objects": [{"prefab": "scratch/broken", "name": "b1"}]})",
         "prefabs/scratch/broken.json: object 'b1', field 'FieldZoo.peer': dangling reference 'nowhere'"},
        // Read with a default, this once threw the JSON library's type error past the loader.
        {R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo",
             "onClick": [{"target": "x", "component": 5, "method": "Click"}]}]}]})",
         "scenes/bad.json: object 'x', field 'FieldZoo.onClick': a call's \"component\" must be a component name"},
        {R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo", "number": 1e300}]}]})",
         "object 'x': field 'FieldZoo.number': expected a number, got 1e+300"},
        {R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo", "count": 10000000000}]}]})",
         "object 'x': field 'FieldZoo.count': expected a whole number, got 10000000000"},
    };
    for (const Case& c : cases) {
        GameObject::Create("survivor");
        size_t before = errors().size();
        EXPECT_FALSE(engine.loadSceneFromText("bad", c.json));
        // Exactly one more error, so a fault reported twice on its way out of the loader fails as
        // well. It is an ASSERT because the next line reads the last error.
        ASSERT_EQ(errors().size(), before + 1) << c.json;
        EXPECT_NE(errors().back().find(c.expected), std::string::npos) << errors().back();
        EXPECT_TRUE(GameObject::Find("survivor")) << "the running scene must stay";
        EXPECT_FALSE(GameObject::Find("x"));
    }
}

// Scenes as a careless author or an attacker writes them: each ends in one error naming the limit,
// and nothing of the refused scene stays.
TEST_F(SceneFiles, ScenesBeyondTheLimitsAreRefusedAndRolledBack) {
    ScratchPrefabs prefabs("limits");
    // Each level holds the next twice: 2^16 objects from 17 small files.
    for (int i = 0; i < 16; ++i) {
        // Each file names the next twice, so the objects double per level: 1, 2, 4 and so on to
        // 65536 leaves, 131071 in all. The nesting is only 17 prefabs deep, so it is the object
        // count that has to stop it.
        std::string next = "scratch/p" + std::to_string(i + 1);
        prefabs.write("p" + std::to_string(i), R"({"name": "n", "children": [{"prefab": ")" + next +
                                                    R"("}, {"prefab": ")" + next + R"("}]})");
    }
    // Ends the chain; without it p15 would name a file that does not exist and the load could fail
    // for that instead.
    prefabs.write("p16", R"({"name": "leaf"})");
    // Repeats the opening text, then the closing text: nested("[", "]", 3) gives [[[]]].
    auto nested = [](const std::string& open, const std::string& close, int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += open;
        for (int i = 0; i < levels; ++i) s += close;
        return s;
    };
    struct Case {
        // Strings rather than the char pointers of the test above, because these texts are joined
        // at run time and a pointer into the temporary would dangle.
        std::string name;
        std::string json;
        std::string expected;
    };
    // In the huge file the padding alone is as long as the limit, so the JSON around it takes the
    // text just past.
    const Case cases[] = {
        {"prefabs that multiply", R"({"objects": [{"name": "x", "children": [{"prefab": "scratch/p0"}]}]})",
         "builds more than 20000 objects"},
        {"deep settings", R"({"settings": )" + nested("[", "]", 10000) + R"(, "objects": [{"name": "x"}]})",
         "scenes/bad.json: arrays and objects nest deeper than 256 levels"},
        {"deep field value",
         R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo", "label": )" + nested("{\"a\":", "}", 10000) +
             "}]}]}",
         "scenes/bad.json: arrays and objects nest deeper than 256 levels"},
        {"huge file", R"({"objects": [{"name": "x"}], "settings": {"pad": ")" + std::string(Limits::kMaxSceneFileBytes, 'a') + "\"}}",
         "scenes/bad.json: larger than 8388608 bytes"},
    };
    for (const Case& c : cases) {
        GameObject::Create("survivor");
        size_t before = errors().size();
        EXPECT_FALSE(engine.loadSceneFromText("bad", c.json)) << c.name;
        ASSERT_EQ(errors().size(), before + 1) << c.name;
        EXPECT_NE(errors().back().find(c.expected), std::string::npos) << c.name << ": " << errors().back();
        EXPECT_TRUE(GameObject::Find("survivor")) << c.name;
        EXPECT_FALSE(GameObject::Find("x")) << c.name;
        // Each pass adds one survivor, so only a handful belong here, while a scene stopped at the
        // object limit and left in place would leave thousands.
        EXPECT_LT(engine.objects().size(), 100u) << c.name << ": the half-built scene must go";
    }
}

// A load asked for from a callback runs at the end of the frame; a bad file there must not throw
// out of the frame loop.
TEST_F(SceneFiles, ADeferredLoadOfABadFileLeavesTheFrameLoopRunning) {
    // Must come before the next two lines, which ask for the generated directory and would
    // otherwise write into the real one.
    ScratchPrefabs scratch("deferred");
    std::filesystem::create_directories(std::filesystem::path(Resources::generatedDir()) / "scenes/scratch");
    std::ofstream(std::filesystem::path(Resources::generatedDir()) / "scenes/scratch/typebad.json")
        << R"({"objects": [{"name": "x", "components": [{"type": "FieldZoo",
             "onClick": [{"target": "x", "component": 5, "method": "Click"}]}]}]})";
    GameObject::Create("survivor");
    SceneManager::LoadScene("scratch/typebad");
    // Counted after the request, so the one new error has to come from the frames below and not
    // from LoadScene itself.
    size_t before = errors().size();
    // The load falls at the end of the first frame; the second shows that the loop still runs
    // after it failed.
    EXPECT_NO_THROW(runFrames(2));
    EXPECT_EQ(errors().size(), before + 1);
    EXPECT_TRUE(GameObject::Find("survivor"));
    EXPECT_FALSE(GameObject::Find("x"));
}
