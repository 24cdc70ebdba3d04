// The graphics choice survives a restart, and a bad stored value falls back to the default.
#include "store/GraphicsQualityProperty.h"
#include "store/StoreFixture.h"

namespace gorge {
namespace {

class GraphicsQualityPropertyTest : public test::StoreTest {
protected:
    // Graphics settings are static and outlast a test, so Medium is put back for whichever test
    // runs next.
    void TearDown() override { Graphics::setSettings(GraphicsSettings::ForQuality(GraphicsQuality::Medium)); }
};

TEST_F(GraphicsQualityPropertyTest, WhatIsSavedIsAppliedAtOnceAndAgainAtTheNextStart) {
    GraphicsQualityProperty::Save(GraphicsQuality::Low, 0.75f);
    EXPECT_EQ(Graphics::quality(), GraphicsQuality::Low);
    EXPECT_EQ(Graphics::settings().shadowMapSize, 0);
    EXPECT_EQ(dao().selectValue("graphics_quality")->value2, "low");

    // Resetting the static settings first is what makes Load prove something: without it the Low
    // quality applied by Save would still be in place and the checks would pass with nothing read
    // back.
    Graphics::setSettings(GraphicsSettings::ForQuality(GraphicsQuality::Medium));  // a new process
    GraphicsQualityProperty::Load();
    EXPECT_EQ(Graphics::quality(), GraphicsQuality::Low);
    EXPECT_FLOAT_EQ(Graphics::resolutionScale(), 0.75f);
}

// The unknown name ultra leaves Medium in place, and a scale of 7 is brought down to 1. Text that
// is not a number, such as half, also ends at a scale of 1.
TEST_F(GraphicsQualityPropertyTest, UnknownOrOutOfRangeValuesLeaveTheDefaultOrTheNearestScale) {
    dao().mergeInto("graphics_quality", "ultra");
    dao().mergeInto("graphics_resolution_scale", "7");
    GraphicsQualityProperty::Load();
    EXPECT_EQ(Graphics::quality(), GraphicsQuality::Medium);
    EXPECT_FLOAT_EQ(Graphics::resolutionScale(), 1.0f);
    dao().mergeInto("graphics_resolution_scale", "half");
    GraphicsQualityProperty::Load();
    EXPECT_FLOAT_EQ(Graphics::resolutionScale(), 1.0f);
}

}  // namespace
}  // namespace gorge
