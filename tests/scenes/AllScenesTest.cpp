// Every shipped scene loads and runs a few seconds headless without logging an error.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/HeadlessWorld.h"

namespace fs = std::filesystem;
using namespace gorge;

namespace {
std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    fs::path root = fs::path(Resources::assetDir()) / "scenes";
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // A scene in a subfolder keeps its folder in the name, so "a/b.json" becomes "a/b", the
        // form passed to loadSceneNow.
        std::string rel = fs::relative(entry.path(), root).replace_extension("").generic_string();
        names.push_back(rel);
    }
    // Directory order is unspecified, so sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedScene : public test::HeadlessWorld, public ::testing::WithParamInterface<std::string> {};
}  // namespace

TEST_P(ShippedScene, LoadsAndRunsWithoutErrors) {
    // A scene may fail to load without logging anything, so the message checks for an empty list
    // first.
    ASSERT_TRUE(engine.loadSceneNow(GetParam())) << (errors().empty() ? "" : errors().back());
    runSeconds(3.0f, 1.0f / 60.0f);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(All, ShippedScene, ::testing::ValuesIn(shippedScenes()), [](const auto& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // Test names allow only letters, digits and underscores and must be unique, so scene paths
    // must still differ after this replacement.
    return n;
});
