#include <gtest/gtest.h>

#include "engine/scene_io/NearestName.h"

using namespace gorge;

TEST(NearestName, SuggestsLikelyTyposAndNothingForOtherWords) {
    const std::vector<std::string> known{"BoxCollider", "SphereCollider", "controlHub", "Rigidbody", "Text"};
    struct Case {
        const char* wanted;
        const char* nearest;
    };
    const Case cases[] = {
        {"BoxColider", "BoxCollider"},  // a letter missing
        {"controlhub", "controlHub"},   // case only
        {"RigidBody", "Rigidbody"},
        {"Txet", "Text"},               // two letters swapped: two edits, still close in a short name
        {"Camera", ""},                 // nothing like it
        {"Box", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(nearestName(c.wanted, known), c.nearest) << c.wanted;
    EXPECT_EQ(didYouMean("BoxColider", known), "; did you mean 'BoxCollider'?");
    EXPECT_EQ(didYouMean("Camera", known), "");
}
