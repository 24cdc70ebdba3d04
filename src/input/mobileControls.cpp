/*
 * Turns pointer events into fields of the shared control record. Start looks up the record and
 * both knobs and has to run before the handlers, which rely on them. A press either sets a
 * button's flag or goes on to OnDrag, which measures a stick's deflection, moves its knob and
 * writes two axes. Nothing is written between events, so a finger held still keeps its last values
 * until OnPointerUp clears them.
 */
#include "input/mobileControls.h"

#include "platform/input.h"
#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(mobileControls) {
    t.Field("bgImgJoyRight", &mobileControls::bgImgJoyRight);
    t.Field("bgImgJoyLeft", &mobileControls::bgImgJoyLeft);
    t.Field("joystickImg", &mobileControls::joystickImg);
    t.Field("joystickImgLeft", &mobileControls::joystickImgLeft);
    t.Field("inputVector", &mobileControls::inputVector);
    t.Field("inputVectorLeft", &mobileControls::inputVectorLeft);
    t.Field("ctrlHub", &mobileControls::ctrlHub);
    t.Field("outsideControls", &mobileControls::outsideControls);
}

namespace {
// The knob is taken by position, as child 0, so another child placed before it in the scene would
// be moved in its place.
Ref<Image> knobOf(const Image& background) {
    return background.transform().GetChild(0).gameObject().GetComponent<Image>();
}
}  // namespace

void mobileControls::Start() {
    Input::setCursorVisible(true);
    SceneObjects::FindControlRecord(ctrlHub, outsideControls);
    joystickImg = knobOf(*bgImgJoyRight);
    joystickImgLeft = knobOf(*bgImgJoyLeft);
}

bool mobileControls::Deflection(const Image& background, Vector2 screenPoint, Vector3& deflection) {
    Ref<RectTransform> rect = background.rectTransform();
    Vector2 local;
    if (!rect->ScreenPointToLocalPoint(screenPoint, local)) return false;
    Vector2 size = rect->size();
    float u = local.x / size.x, v = local.y / size.y;
    deflection = {2 * u + 1, 0, 2 * v - 1};
    // Points outside the circle keep their direction but are cut to length 1, so a far drag cannot
    // exceed full throttle or steering.
    if (deflection.magnitude() > 1) deflection = deflection.normalized();
    return true;
}

// A deflection of 1 moves the knob half the background's size from its anchor, 100 units on a 200
// unit background.
void mobileControls::PlaceKnob(const Image& background, Image& knob, Vector3 deflection) {
    Vector2 size = background.rectTransform()->size();
    knob.rectTransform()->anchoredPosition = {deflection.x * size.x / 2, deflection.z * size.y / 2};
}

void mobileControls::OnPointerDown(PointerEventData& eventData) {
    if (!eventData.pointerEnter) return;
    const std::string& name = eventData.pointerEnter->name();
    controlHub& hub = *outsideControls;
    if (name == "Stick") OnDrag(eventData);  // the knob jumps to the finger at once
    if (name == "Button_X") hub.rearBrakeOn = true;
    if (name == "Button_R") hub.restartBike = true;
    if (name == "Button_Rf") hub.fullRestartBike = true;
    // This one flips on each press instead of being held, which is why OnPointerUp leaves it
    // alone.
    if (name == "Button_E") hub.ESPMode = !hub.ESPMode;
    if (name == "Button_rev") hub.reverse = true;
}

void mobileControls::OnDrag(PointerEventData& eventData) {
    Vector2 p = eventData.position;
    float halfWidth = static_cast<float>(Screen::width() / 2);
    // Pointer y counts down from the top of the screen, while the left stick's limit is measured
    // up from the bottom.
    float fromBottom = static_cast<float>(Screen::height()) - p.y;
    controlHub& hub = *outsideControls;

    Vector3 deflection;
    // The screen half decides which stick a point belongs to, since Deflection also accepts points
    // off the background. Both comparisons are strict, so a point exactly on the middle line moves
    // neither stick.
    if (Deflection(*bgImgJoyRight, p, deflection) && p.x > halfWidth) {
        inputVector = deflection;
        PlaceKnob(*bgImgJoyRight, *joystickImg, inputVector);
        hub.Vertical = inputVector.z;
        hub.Horizontal = inputVector.x;
    }
    if (!Deflection(*bgImgJoyLeft, p, deflection)) return;
    if (p.x < halfWidth && fromBottom < kLeftStickTop) {
        inputVectorLeft = deflection;
        PlaceKnob(*bgImgJoyLeft, *joystickImgLeft, inputVectorLeft);
        hub.VerticalMassShift = inputVectorLeft.z;
        hub.HorizontalMassShift = inputVectorLeft.x;
    }
}

// Any finger coming up releases both sticks and every button, so a second finger lifting ends the
// first one's drive too.
void mobileControls::OnPointerUp(PointerEventData&) {
    inputVector = inputVectorLeft = Vector3::zero();
    joystickImg->rectTransform()->anchoredPosition = {0, 0};
    joystickImgLeft->rectTransform()->anchoredPosition = {0, 0};
    controlHub& hub = *outsideControls;
    hub.rearBrakeOn = hub.restartBike = hub.fullRestartBike = hub.reverse = false;
    hub.Vertical = hub.Horizontal = hub.VerticalMassShift = hub.HorizontalMassShift = 0;
}

}  // namespace gorge
