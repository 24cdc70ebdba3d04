#pragma once
// The UI module: each frame it turns the input module's pointer events into pointer callbacks on
// UI objects (see platform/ui.h for the rules), and it opens each GUI pass. Runs headless too.

#include <map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/input/InputSystem.h"
#include "platform/ui.h"

namespace gorge {

class UiEventSystem final : public EngineModule {
public:
    const char* moduleName() const override { return "UI"; }
    void beginFrame() override;
    void beginGui() override;
    void sceneUnloading() override { pointers_.clear(); }

    // One pointer event, as the input module reports it; beginFrame feeds them all through here.
    void handle(const PointerEvent& event);

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
        Ref<GameObject> clickTarget;
    };
    std::map<int, PointerState> pointers_;
};

}  // namespace gorge
