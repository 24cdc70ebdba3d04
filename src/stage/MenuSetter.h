#pragma once
// The stage catalogue: stage numbers, scene names and the two progress properties. All static, so
// that the stages and the result popup can use it without the menu scene.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace gorge {

class MenuSetter : public Behaviour {
public:
    static const std::int32_t total_stagecnt;
    // In play order; stage n is entry n - 1.
    static const std::vector<std::string> scene_names;

    // Throws std::out_of_range outside 1..total_stagecnt.
    static std::string getSceneName(std::int32_t stageno);
    static void setCurrStage(std::int32_t i);
    // The stored "curr_stage" / "curr_last_stage"; 0 when missing, blank, damaged or not a number.
    static std::int32_t getCurrStage();
    static std::int32_t getCurrLastStage();

private:
    static std::int32_t readStageProperty(const std::string& key);
};

}  // namespace gorge
