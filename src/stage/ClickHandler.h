#pragma once
// On each stage tile of the menu, attached at menu start: a tap on an unlocked tile starts its
// stage and remembers it as the stage started last. Locked tiles ignore taps.

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class ClickHandler : public Behaviour, public IPointerClickHandler {
public:
    std::string scene_name;
    bool isLock = true;
    std::int32_t stageno = 1;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace gorge
