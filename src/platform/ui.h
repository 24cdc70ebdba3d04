#pragma once
// Screen-space UI: canvases, rect transforms, images, text, buttons and sliders, and the event
// system that delivers pointer events to them.
//
// Layout. A Canvas covers the screen and is scaled from its reference resolution. Below it, each
// object's RectTransform places a rectangle inside its parent's: anchors are fractions of the
// parent rectangle, the pivot is a fraction of the object's own, and anchoredPosition moves the
// pivot away from the anchors. Canvas units, y up, origin at the canvas's lower left. An object
// without a RectTransform fills its parent. Objects draw in hierarchy order: later is on top.
// Transform position, rotation and scale do not affect UI objects.
//
// Events. Each frame the event system takes the pointer events of the input module (mouse and
// fingers, one pointer id each) and raycasts each against the enabled Graphics with
// raycastTarget, topmost first (canvases by sortingOrder). The event goes to the first object,
// from the hit upward through its parents, that has a component handling it; every such
// component on that object gets it. Down goes to the hit's handler; Up to the object that took
// the Down, wherever the pointer is; Click when Up happens over the same click handler as Down;
// drags begin once the pointer moved kDragThreshold pixels. All of this works headless, so
// scripted pointers click buttons in tests.

#include <string>

#include "platform/gui.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class RectTransform;

class Canvas final : public Behaviour {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 scales with the width, 1 with the height, between: blended
    int sortingOrder = 0;             // higher draws on top and gets pointer events first

    Canvas();
    ~Canvas() override;

    // Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas rectangle in canvas units (origin 0, 0; the screen size divided by scaleFactor).
    Rect canvasRect() const;
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};   // canvas units from the anchors to the pivot
    Vector2 sizeDelta{100, 100};      // canvas units added to the anchors' span (the size when they meet)

    // This rectangle in canvas units, y up. Without a Canvas above it: the screen in pixels.
    Rect rect() const;
    // This rectangle on the screen in pixels, origin top left, y down.
    Rect screenRect() const;
    // Size in canvas units.
    Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
    Ref<Canvas> canvas() const;
    // A screen point (pixels, top left) in this rectangle's local space: canvas units from its
    // pivot, y up. False when the object is under no canvas.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;
};

// Something drawn on a canvas that pointer raycasts can hit.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Ref<RectTransform> rectTransform() const { return GetComponent<RectTransform>(); }
    // Does a screen point (pixels, top left) fall on this graphic?
    virtual bool HitTest(Vector2 screenPoint) const;
};

// A picture (or a plain colour) stretched over the rectangle.
class Image final : public Graphic {
public:
    AssetPath sprite;                  // empty: plain colour
    float fillAmount = 1.0f;           // 0..1 of the width shown, from the left (bars)
};

// A texture with a chosen part of it shown.
class RawImage final : public Graphic {
public:
    AssetPath texture;                 // missing: logged once, drawn as the placeholder
    Vector4 uvRect{0, 0, 1, 1};        // x, y, width, height in uv: fractions, (0, 0) the lower left
};

// UTF-8 text in DejaVu Sans, wrapped at the rectangle's width. Glyphs the font lacks (Korean, for
// one) show as boxes. Not a raycast target unless asked, so text on a button leaves it clickable.
class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 24;                 // canvas units
    std::string alignment = "UpperLeft";  // a TextAnchor name, "UpperLeft" .. "LowerRight"
    float lineSpacing = 1.0f;
    bool wrap = true;
};

struct PointerEventData {
    int pointerId = 0;                 // 0 the mouse, 1.. fingers
    Vector2 position;                  // screen pixels, origin top left
    Vector2 delta;                     // moved since the last event of this pointer
    Vector2 pressPosition;             // where the pointer went down
    Ref<GameObject> pointerEnter;      // the object under the pointer now (the raycast hit)
    Ref<GameObject> pointerPress;      // the object that took the Down
    Ref<GameObject> pointerDrag;       // the object being dragged
    bool dragging = false;
};

inline constexpr float kDragThreshold = 5.0f;  // pixels

// Handlers a component may implement; every method has a no-op default.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) {}
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) {}
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) {}
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) {}
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) {}
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) {}
};

// Runs its onClick action when clicked; tints the Image on its object while pressed.
class Button final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    Action onClick;
    bool interactable = true;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};   // multiplies the image colour while held

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
    Color normalColor_;
};

// A horizontal slider. Pressing or dragging on it sets the value from the pointer's x position
// inside its rectangle. fillRect stretches from the left to the value, handleRect sits at it.
class Slider final : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Action onValueChanged;             // calls without an argument get the new value
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value = 0;                   // the current value; write it with setValue to run onValueChanged
    // Clamps (and rounds for wholeNumbers); runs onValueChanged when the value changes.
    void setValue(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void LateUpdate() override { updateVisuals(); }

private:
    void fromPointer(const PointerEventData& e);
    void updateVisuals();
};

namespace EventSystem {
// Topmost raycast target under a screen point (pixels, top left); empty when none.
Ref<GameObject> Raycast(Vector2 screenPoint);
// Is the given pointer over any raycast target? (so game code can ignore taps on the UI)
bool IsPointerOverGameObject(int pointerId = 0);
}  // namespace EventSystem

}  // namespace gorge
