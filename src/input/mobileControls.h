#pragma once
// Two on-screen thumb sticks and a row of buttons. The right stick (right half of the screen)
// gives throttle and steering; the left one (lower left, below 170 pixels) shifts the rider's
// weight. Any pointer coming up releases everything except the stability mode.
//
// Scene author: put it on the canvas object above the sticks. Each stick background
// (`bgImgJoyRight`, `bgImgJoyLeft`) has its pivot at its lower right corner and the knob image as
// its first child; the stick's touch area is an image named "Stick". Buttons are images named
// "Button_X" (rear brake), "Button_R" (restart), "Button_Rf" (full restart), "Button_E"
// (stability mode) and "Button_rev" (reverse). Needs "gameScenario" with its controlHub.

#include "bike/controlHub.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class mobileControls : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Ref<Image> bgImgJoyRight;
    Ref<Image> bgImgJoyLeft;
    Ref<Image> joystickImg;      // the knobs, found at start
    Ref<Image> joystickImgLeft;
    Vector3 inputVector;         // right stick (x, 0, z), length at most 1
    Vector3 inputVectorLeft;
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;

    static constexpr float kLeftStickTop = 170;  // screen pixels from the bottom

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    // Deflection of a stick whose background has its pivot at the lower right; false when the
    // point cannot be placed on the background's canvas.
    static bool Deflection(const Image& background, Vector2 screenPoint, Vector3& deflection);
    static void PlaceKnob(const Image& background, Image& knob, Vector3 deflection);
};

}  // namespace gorge
