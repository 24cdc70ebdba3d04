// The ad unit registry and the shipped ad identifiers.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "ads/AdInfo.h"
#include "ads/AdParam.h"
#include "platform/system.h"

namespace gorge {
namespace {

// Expected units are taken from the list itself, so this pins the mapping and not the identifiers:
// stage 13 gives entry 12, and stage 0 shares entry 0 with stage 1.
TEST(AdInfo, StageNativeUnitsFollowTheStageAndFallBackToTheDefault) {
    AdInfo& info = AdInfo::getInstance();
    EXPECT_EQ(&info, &AdInfo::getInstance());
    // Fatal, because the cases below index the list up to 19.
    ASSERT_EQ(info.nativeAdUnitIdListByStage.size(), 20u) << "the desktop host fills the list";
    const auto& list = info.nativeAdUnitIdListByStage;
    struct Case {
        int stage;
        std::string unit;
    };
    // 20 is the last stage with an entry of its own; 21 is the first to get the default.
    for (const Case& c : {Case{0, list[0]}, Case{1, list[0]}, Case{2, list[1]}, Case{13, list[12]}, Case{20, list[19]},
                          Case{21, AdInfo::DefaultNativeAdUnitId}, Case{500, AdInfo::DefaultNativeAdUnitId}}) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(info.getStageNativeAdMobAdUnitId(c.stage), c.unit);
    }
    EXPECT_THROW(info.getStageNativeAdMobAdUnitId(-1), std::out_of_range);
}

TEST(AdInfo, TheShippedIdentifiersHaveThePublishedFormsAndOnePublisher) {
    const std::regex unit(R"(ca-app-pub-(\d{16})/\d{10})"), app(R"(ca-app-pub-(\d{16})~\d{10})");
    std::set<std::string> publishers, units;
    // A failed ASSERT leaves just this lambda, so a malformed identifier is reported and the
    // remaining ones are still checked.
    auto check = [&](const std::string& id, const std::regex& form) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(id, m, form)) << "'" << id << "'";
        publishers.insert(m[1]);
        units.insert(id);
    };
    check(AdInfo::AdMobAppId, app);
    for (const DeploymentText* t : {&AdInfo::admob_next_stage_reward_id_android, &AdInfo::admob_next_stage_reward_id_ios,
                                    &AdInfo::ExitPopup_AdUnitId, &AdInfo::MenuBanner_AdUnitId, &AdInfo::DefaultNativeAdUnitId})
        check(*t, unit);
    for (const std::string& id : AdInfo::getInstance().nativeAdUnitIdListByStage) check(id, unit);
    // One app identifier, five named units and twenty stage units; a duplicate or a malformed one
    // would make the set smaller.
    EXPECT_EQ(units.size(), 26u) << "all 26 identifiers differ";
    EXPECT_EQ(publishers.size(), 1u);
    EXPECT_TRUE(std::regex_match(AdInfo::tnk_pubid, std::regex("[a-z]+(_[a-z]+)*")));
}

TEST(AdParam, IsTheCompactHouseAdRequest) { EXPECT_EQ(AdParam().toJson(), R"({"param_cli":"gorgelp"})"); }

}  // namespace
}  // namespace gorge
