#include "stage/PopupTitle.h"

#include "platform/reflect.h"
#include "platform/time.h"

namespace gorge {

PopupTitle::Form PopupTitle::FormFor(bool timePanelShown, float timeScale) {
    if (timeScale == 0) return Form::Paused;
    return timePanelShown ? Form::Cleared : Form::Failed;
}

void PopupTitle::Update() {
    Form form = FormFor(timePanel->activeSelf(), Time::timeScale());
    const bool paused = form == Form::Paused, cleared = form == Form::Cleared;
    title->text = paused ? pausedText : cleared ? clearedText : failedText;
    subtitle->text = paused ? pausedLine : cleared ? clearedLine : failedLine;
    ribbon->color = paused ? pausedColor : cleared ? clearedColor : failedColor;
}

GORGE_COMPONENT(PopupTitle) {
    t.field("title", &PopupTitle::title);
    t.field("ribbon", &PopupTitle::ribbon);
    t.field("subtitle", &PopupTitle::subtitle);
    t.field("timePanel", &PopupTitle::timePanel);
    t.field("pausedText", &PopupTitle::pausedText);
    t.field("clearedText", &PopupTitle::clearedText);
    t.field("failedText", &PopupTitle::failedText);
    t.field("pausedLine", &PopupTitle::pausedLine);
    t.field("clearedLine", &PopupTitle::clearedLine);
    t.field("failedLine", &PopupTitle::failedLine);
    t.field("pausedColor", &PopupTitle::pausedColor);
    t.field("clearedColor", &PopupTitle::clearedColor);
    t.field("failedColor", &PopupTitle::failedColor);
}

}  // namespace gorge
