/*
 * Checks the stage catalogue and the progress numbers kept beside it. Stage numbers start at 1 and
 * map to scene names, while the current and last stage are read from encrypted properties through
 * the store fixture, with 0 standing for a missing or unreadable value.
 */
#include <set>
#include <stdexcept>

#include "stage/MenuSetter.h"
#include "store/StoreFixture.h"

namespace gorge {
namespace {

using CatalogueTest = test::StoreTest;

TEST(Catalogue, MapsStageNumbersToSceneNamesInPlayOrder) {
    EXPECT_EQ(MenuSetter::total_stagecnt, 13);
    ASSERT_EQ(MenuSetter::scene_names.size(), 13u);
    // A set drops duplicates, so a size of 13 proves that no scene is listed twice.
    EXPECT_EQ(std::set<std::string>(MenuSetter::scene_names.begin(), MenuSetter::scene_names.end()).size(), 13u);
    EXPECT_EQ(MenuSetter::getSceneName(1), "level3_wind_road_candidate");
    EXPECT_EQ(MenuSetter::getSceneName(4), "level13_candidate");
    EXPECT_EQ(MenuSetter::getSceneName(13), "level2_wood_winding");
    for (int outside : {0, 14, -1}) EXPECT_THROW(MenuSetter::getSceneName(outside), std::out_of_range) << outside;
}

// A missing property reads as 0 here, whereas enable_nextstage counts it as stage 1.
TEST_F(CatalogueTest, AFreshInstallIsAtStageZero) {
    EXPECT_EQ(MenuSetter::getCurrStage(), 0);
    EXPECT_EQ(MenuSetter::getCurrLastStage(), 0);
}

TEST_F(CatalogueTest, SetCurrStageStoresTheDecimalText) {
    MenuSetter::setCurrStage(5);
    EXPECT_EQ(Encryptor::Decrypt(fileText("curr_stage"), kPassPhrase), R"({"key2":"curr_stage","value2":"5"})");
    EXPECT_EQ(MenuSetter::getCurrStage(), 5);
    MenuSetter::setCurrStage(2);  // the stage started last, so it can go down
    EXPECT_EQ(MenuSetter::getCurrStage(), 2);
}

// Text that is not wholly a 32-bit integer gives 0, as 2.0 and 99999999999 do. There is no
// clamping to the catalogue: 14 is returned although getSceneName would throw for it.
TEST_F(CatalogueTest, ReadsStoredTextByTheIntegerRule) {
    const std::pair<const char*, int> cases[] = {
        {" 7 ", 7}, {"14", 14}, {"+3", 3}, {"", 0}, {"   ", 0}, {"abc", 0}, {"2.0", 0}, {"99999999999", 0},
    };
    for (auto [text, stage] : cases) {
        dao().mergeInto("curr_last_stage", text);
        EXPECT_EQ(MenuSetter::getCurrLastStage(), stage) << "'" << text << "'";
    }
}

TEST_F(CatalogueTest, ADamagedProgressFileReadsAsZero) {
    writeRaw("curr_stage", "garbage");
    EXPECT_EQ(MenuSetter::getCurrStage(), 0);
    EXPECT_EQ(data.logged.size(), 1u);
}

}  // namespace
}  // namespace gorge
