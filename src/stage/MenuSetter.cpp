#include "stage/MenuSetter.h"

#include <stdexcept>

#include "store/NumberText.h"
#include "store/PropertyDao.h"

namespace gorge {

const std::int32_t MenuSetter::total_stagecnt = 13;

const std::vector<std::string> MenuSetter::scene_names = {
    "level3_wind_road_candidate",
    "level8_slight_jump",
    "level7_slowjump_candidate",
    "level13_candidate",
    "level4_jump_jump_candidate",
    "level6_jump_candidate",
    "level9_plane_wind",
    "level5_jump_candidate",
    "level10_candidate",
    "level11_candidate",
    "level12_candidate",
    "wood_windingroad",
    "level2_wood_winding",
};

std::string MenuSetter::getSceneName(std::int32_t stageno) {
    if (stageno < 1 || stageno > total_stagecnt)
        throw std::out_of_range("stage " + std::to_string(stageno) + " is not in 1.." + std::to_string(total_stagecnt));
    return scene_names[static_cast<size_t>(stageno - 1)];
}

void MenuSetter::setCurrStage(std::int32_t i) { PropertyDao::getInstance().mergeInto("curr_stage", std::to_string(i)); }

std::int32_t MenuSetter::getCurrStage() { return readStageProperty("curr_stage"); }

std::int32_t MenuSetter::getCurrLastStage() { return readStageProperty("curr_last_stage"); }

std::int32_t MenuSetter::readStageProperty(const std::string& key) {
    auto property = PropertyDao::getInstance().selectValue(key);
    if (!property || property->value2.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return 0;
    auto stage = NumberText::parseInt(property->value2);
    if (!stage) {
        // Progress that cannot be read must not lock the menu: read it as a fresh start.
        Log::Warn("MenuSetter", "\"" + key + "\" holds '" + property->value2 + "', not a stage number; read as 0");
        return 0;
    }
    return *stage;
}

}  // namespace gorge
