#pragma once
// Heads the result popup with the form it is in. The openers only switch the popup's children,
// so the form is read back from them: the time panel shows only on success, and of the two forms
// with a restart button the pause is the one that stopped time.

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace gorge {

class PopupTitle final : public Behaviour {
public:
    enum class Form { Paused, Cleared, Failed };

    Ref<Text> title;
    Ref<Image> ribbon;
    Ref<Text> subtitle;
    Ref<GameObject> timePanel;
    std::string pausedText = "PAUSED";
    std::string clearedText = "STAGE CLEAR!";
    std::string failedText = "SPLASH!";
    std::string pausedLine = "Press back to ride on";
    std::string clearedLine = "";
    std::string failedLine = "Your bike took a swim. Try again!";
    Color pausedColor{0.25f, 0.55f, 0.95f, 1};
    Color clearedColor{1.0f, 0.72f, 0.1f, 1};
    Color failedColor{0.9f, 0.25f, 0.2f, 1};

    static Form FormFor(bool timePanelShown, float timeScale);

    void Update() override;
};

}  // namespace gorge
