// One tyre mark fading on its own material and going on time.

#include <gtest/gtest.h>

#include "bike/SkidMarksDestr.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {
namespace {

class SkidMarkFade : public HeadlessWorld {};

TEST_F(SkidMarkFade, EachCopyFadesItsOwnMaterialPerStepAndGoesAfterItsLifetime) {
    GameObject& templ = GameObject::Create("skidmark");
    GameObject& quad = GameObject::Create("skidmark_mesh");
    quad.transform().setParent(&templ.transform());
    quad.AddComponent<MeshFilter>();
    quad.AddComponent<MeshRenderer>().color = {0.1f, 0.1f, 0.1f, 0.75f};
    templ.AddComponent<SkidMarksDestr>();
    // Switched off, the template neither fades nor expires. A copy has to be switched on before it
    // starts to fade.
    templ.setActive(false);

    GameObject& a = GameObject::Instantiate(templ, {0, 0, 0}, Quaternion::identity());
    a.setActive(true);
    // The staggered start separates the two copies: a fades for ten steps to 0.74, b for five to
    // 0.745. With a shared material both would show the same alpha.
    runFrames(5);
    GameObject& b = GameObject::Instantiate(templ, {0, 0, 1}, Quaternion::identity());
    b.setActive(true);
    runFrames(5);
    Ref<MeshRenderer> first = a.GetComponentInChildren<MeshRenderer>();
    Ref<MeshRenderer> second = b.GetComponentInChildren<MeshRenderer>();
    EXPECT_NEAR(first->color.a, 0.75f - 10 * 0.001f, 1e-5f);
    EXPECT_NEAR(second->color.a, 0.75f - 5 * 0.001f, 1e-5f);
    EXPECT_FLOAT_EQ(first->color.r, 0.1f);
    EXPECT_FLOAT_EQ(quad.GetComponent<MeshRenderer>()->color.a, 0.75f);  // the template keeps its colour

    // The first mark is five frames older, so this wait carries it past three seconds while the
    // second still has a little time left.
    runSeconds(2.85f);
    EXPECT_FALSE(first.valid());  // three seconds after its start-up, whatever alpha it has left
    EXPECT_TRUE(second.valid());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SkidMarkFade, AMarkWithoutARendererLogsEachStepAndStillGoes) {
    GameObject& bare = GameObject::Create("bare_mark");
    bare.AddComponent<SkidMarksDestr>().destoryThisTime = 1;
    // The Ref can still be asked after the object is destroyed, which the plain reference above
    // cannot.
    Ref<GameObject> mark(bare);
    runFrames(3);
    EXPECT_EQ(errors().size(), 3u);
    runSeconds(1.1f);
    EXPECT_FALSE(mark.valid());
}

}  // namespace
}  // namespace gorge::test
