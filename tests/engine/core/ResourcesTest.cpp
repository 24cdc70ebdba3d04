#include <gtest/gtest.h>

#include <fstream>

#include "platform/resources.h"
#include "support/TempFolder.h"

using namespace gorge;

namespace {

// An asset folder with one file, and a file beside it that no asset path may reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.file("assets/sounds"));
        std::ofstream(assets.file("assets/sounds/beep.wav")) << "RIFF";
        std::ofstream(assets.file("secret.txt")) << "not an asset";
        saved = Resources::assetDir();
        Resources::setAssetDir(assets.file("assets"));
    }
    void TearDown() override { Resources::setAssetDir(saved); }

    test::TempFolder assets;
    std::string saved;
};

TEST_F(ResourcesTest, FindsPathsBelowTheAssetFolder) {
    auto found = Resources::Find("sounds/beep.wav");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, assets.file("assets/sounds/beep.wav"));
    EXPECT_EQ(Resources::ReadText("sounds/beep.wav"), "RIFF");
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetFolderAreNotFound) {
    const std::string outside = assets.file("secret.txt");
    const std::string cases[] = {
        outside,                          // absolute
        "/" + outside,                    // doubled slash is still absolute
        "../secret.txt",                  // up and out
        "sounds/../../secret.txt",        // down, then out
        std::string("sounds/beep.wav\0/../../secret.txt", 32),  // a NUL cuts the path short in the OS
        "",
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(Resources::Find(path)) << path;
        EXPECT_FALSE(Resources::ReadText(path)) << path;
    }
}

}  // namespace
