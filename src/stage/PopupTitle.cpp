/*
 * Works out the form anew each frame and writes heading, line and ribbon colour from it. No form
 * is remembered, so a pause followed by a failure needs no reset.
 */
#include "stage/PopupTitle.h"

#include "platform/reflect.h"
#include "platform/time.h"

namespace gorge {

PopupTitle::Form PopupTitle::FormFor(bool timePanelShown, float timeScale) {
    // Tested first because pause and failure both hide the time panel. With the panel hidden,
    // scale 0 gives Paused and scale 1 gives Failed; a slowed scale such as 0.5 is not a pause.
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
    t.Field("title", &PopupTitle::title);
    t.Field("ribbon", &PopupTitle::ribbon);
    t.Field("subtitle", &PopupTitle::subtitle);
    t.Field("timePanel", &PopupTitle::timePanel);
    t.Field("pausedText", &PopupTitle::pausedText);
    t.Field("clearedText", &PopupTitle::clearedText);
    t.Field("failedText", &PopupTitle::failedText);
    t.Field("pausedLine", &PopupTitle::pausedLine);
    t.Field("clearedLine", &PopupTitle::clearedLine);
    t.Field("failedLine", &PopupTitle::failedLine);
    t.Field("pausedColor", &PopupTitle::pausedColor);
    t.Field("clearedColor", &PopupTitle::clearedColor);
    t.Field("failedColor", &PopupTitle::failedColor);
}

}  // namespace gorge
