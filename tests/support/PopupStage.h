#pragma once
// A headless world on the tiny stage assets/scenes/tests/result_popup.json: the control record,
// the sound manager, "mobileControls" with ButtonControl, PopupButtons and the popup tree, a goal
// with three tiers of fireworks, a water trigger, and a wheel and a body collider to drop in.

#include "bike/controlHub.h"
#include "engine/input/InputSystem.h"
#include "input/ButtonControl.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {

class PopupStage : public HeadlessWorld {
protected:
    static constexpr const char* kScene = "tests/result_popup";

    PopupStage() {
        ButtonControl::is_esc_popup_open = false;
        Time::setTimeScale(1);
        load();
    }
    ~PopupStage() override {
        ButtonControl::is_esc_popup_open = false;
        Time::setTimeScale(1);
    }
    void load() {
        ASSERT_TRUE(engine.loadSceneNow(kScene));
        runFrames(1);
    }

    template <class T>
    T& component(const std::string& path) {
        Ref<GameObject> go = GameObject::Find(path);
        if (!go) throw std::runtime_error("no object " + path);
        return *go->GetComponent<T>();
    }
    controlHub& hub() { return component<controlHub>("gameScenario"); }
    ButtonControl& buttons() { return component<ButtonControl>("mobileControls"); }
    Collider& collider(const std::string& name) { return component<Collider>(name); }

    // The popup's parts, found whether they are active or not.
    GameObject& part(const std::string& pathBelowMobileControls) {
        return GameObject::Find("mobileControls")->transform().Find(pathBelowMobileControls)->gameObject();
    }
    bool popupOpen() { return part("PopupPanelWrapper").activeSelf(); }
    // "R" regame, "N" next stage, "T" time panel: which of the three switchable children are on.
    std::string form() {
        std::string f;
        if (part("PopupPanelWrapper/Popup_Panel/BTN_REGAME").activeSelf()) f += "R";
        if (part("PopupPanelWrapper/Popup_Panel/BTN_NEXT_STAGE").activeSelf()) f += "N";
        if (part("PopupPanelWrapper/TxtElapsedTimePanel").activeSelf()) f += "T";
        return f;
    }

    void key(const std::string& name, bool down) { InputSystem::instance()->key(name, down); }
    // A press and release of the back key, one frame each.
    void pressBack() {
        key("Escape", true);
        runFrames(1);
        key("Escape", false);
        runFrames(1);
    }
};

}  // namespace gorge::test
