/*
 * Collects raw input between frames and turns it into one steady state per frame. The on...
 * methods filter events and append them to a queue, except gamepad axes, which overwrite a pending
 * array. beginFrame then applies the queue to the held keys and pointers, carries over changes
 * that would hide an earlier one, and computes the axis values from the result. Readers such as
 * pointerEvents() and State::axis() only look at what the last beginFrame left behind. The latest
 * constructed system is the one instance() returns.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyNames.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/time.h"

namespace gorge {

namespace {
InputSystem* current = nullptr;

// Registration is a side effect of initialising this constant at program start; its value is not
// read.
[[maybe_unused]] const bool registered = registerModuleFactory(10, "Input", [](const RuntimeOptions&) {
    return std::make_unique<InputSystem>();
});

std::vector<AxisSetting> loadSettings() {
    auto text = Resources::ReadText("config/input.json");
    if (!text) {
        Log::Warn("Input", "config/input.json not found, using the default axes");
        return defaultAxisSettings();
    }
    std::string error;
    auto parsed = parseAxisSettings(*text, error);
    if (!parsed) {
        Log::Error("Input", "config/input.json: " + error + "; using the default axes");
        return defaultAxisSettings();
    }
    return *parsed;
}
}  // namespace

InputSystem::InputSystem() : InputSystem(std::string()) {}

// An empty text means that the settings come from the config file. Settings that cannot be parsed
// are logged and replaced by the defaults, so bad text does not stop the engine.
InputSystem::InputSystem(const std::string& settingsJson) : state_(std::make_unique<State>()) {
    if (settingsJson.empty()) {
        state_->axes = loadSettings();
    } else {
        std::string error;
        auto parsed = parseAxisSettings(settingsJson, error);
        if (!parsed) Log::Error("Input", "axis settings: " + error + "; using the default axes");
        state_->axes = parsed ? *parsed : defaultAxisSettings();
    }
    // Both arrays run parallel to axes and are indexed together with it, so a change to the number
    // of axes must resize them too.
    state_->axisValues.assign(state_->axes.size(), 0);
    state_->axisRaw.assign(state_->axes.size(), 0);
    current = this;
    setInputInjector(this);
}

InputSystem::~InputSystem() {
    // Clears the globals only if they still point here, so destroying an older system does not
    // unhook a newer one.
    if (current == this) current = nullptr;
    if (inputInjector() == this) setInputInjector(nullptr);
}

InputSystem* InputSystem::instance() { return current; }

// ----- queued from the window -----

void InputSystem::onKey(const std::string& name, bool down) {
    if (!keys::isKnown(name)) return;
    State::Event e;
    e.key = name;
    e.down = down;
    state_->queue.push_back(std::move(e));
}

void InputSystem::onMouseButton(int button, bool down) {
    // Button 0 is refused because the left button arrives through onPointer. The event is queued
    // directly, since onKey would drop the mouse names as unknown.
    if (button < 1 || button > 2) return;
    State::Event e;
    e.key = keys::mouseButton(button);
    e.down = down;
    state_->queue.push_back(std::move(e));
}

void InputSystem::onGamepadButton(int button, bool down) {
    if (button < 0) return;
    // Goes through onKey, so buttons beyond the 20 in the key table are ignored there.
    onKey(keys::joystickButton(button), down);
}

void InputSystem::onPointer(int id, float x, float y, PointerPhase phase) {
    if (id < 0 || !std::isfinite(x) || !std::isfinite(y)) return;
    State::Event e;
    e.kind = State::Event::Kind::Pointer;
    e.pointer = PointerEvent{id, Vector2(x, y), phase};
    state_->queue.push_back(std::move(e));
}

void InputSystem::onGamepadAxis(GamepadAxis axis, float value) {
    if (!std::isfinite(value)) return;
    // Not queued: only the latest value before a frame counts, and beginFrame copies the whole
    // array at once.
    state_->pendingGamepad[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::onGamepadDisconnected() { state_->pendingGamepad.fill(0); }

void InputSystem::onFocusLost() {
    State::Event e;
    e.kind = State::Event::Kind::FocusLost;
    state_->queue.push_back(std::move(e));
    // Zeroes the pending sticks at once, while keys and pointers are released when the queued
    // event is reached, in order with the input around it.
    onGamepadDisconnected();
}

// ----- the frame -----

namespace {
// Only a real change touches pressed or released, so a repeated down does not report a second
// press.
void setKey(InputSystem::State& s, const std::string& key, bool down) {
    bool wasDown = s.held.count(key) > 0;
    if (down == wasDown) return;
    if (down) {
        s.held.insert(key);
        s.pressed.insert(key);
    } else {
        s.held.erase(key);
        s.released.insert(key);
    }
}

// Applies one pointer event; false when it must wait for the next frame (the pointer already
// went down or up in this one).
bool applyPointer(InputSystem::State& s, const PointerEvent& ev, std::unordered_set<int>& changed) {
    auto* p = s.findPointer(ev.id);
    // A Down or Up counts as a change when the pointer is new or its state differs. Moves never
    // count, so they are not held back here.
    bool pressChange = ev.phase != PointerPhase::Move && (!p || p->down != (ev.phase == PointerPhase::Down));
    if (pressChange && changed.count(ev.id)) return false;
    if (!p) {
        // Fingers exist only while down; the mouse is always there.
        if (ev.id != 0 && ev.phase != PointerPhase::Down) return true;
        // Added as not down, so that a Down falls into the branch below that sets the press state.
        s.pointers.push_back(InputSystem::State::Pointer{ev.id, ev.position, ev.position, false, TouchPhase::Began});
        p = &s.pointers.back();
    }
    if (pressChange) changed.insert(ev.id);
    p->position = ev.position;
    if (ev.phase == PointerPhase::Down && !p->down) {
        p->down = true;
        p->frameStart = ev.position;
        p->phase = TouchPhase::Began;
    } else if (ev.phase == PointerPhase::Up && p->down) {
        p->down = false;
        // The finger stays in the list with this phase until the next beginFrame, which gives
        // readers one frame to notice the lift.
        p->phase = TouchPhase::Ended;
    } else if (ev.phase == PointerPhase::Move && p->down && p->phase != TouchPhase::Began) {
        p->phase = TouchPhase::Moved;
    } else if (ev.phase != PointerPhase::Move) {
        return true;  // a second Down of a held pointer, or an Up of a free one: nothing happened
    }
    // Mirrors the left button into the key sets, which is where the mouse button queries look.
    if (ev.id == 0 && ev.phase != PointerPhase::Move) setKey(s, keys::mouseButton(0), ev.phase == PointerPhase::Down);
    s.frameEvents.push_back(ev);
    return true;
}
}  // namespace

void InputSystem::beginFrame() {
    State& s = *state_;
    s.pressed.clear();
    s.released.clear();
    s.frameEvents.clear();
    // Fingers lifted last frame are gone; the others start this frame still.
    std::erase_if(s.pointers, [](const State::Pointer& p) {
        return p.id != 0 && (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled);
    });
    for (auto& p : s.pointers) {
        // Must precede the queue: movement in this frame is measured from here, and the Stationary
        // set below is overwritten if an event moves or lifts the pointer.
        p.frameStart = p.position;
        if (p.down) p.phase = TouchPhase::Stationary;
    }

    // Each key or pointer changes at most once per frame; a later change of the same one waits
    // for the next frame, together with everything after it for that key or pointer.
    std::unordered_set<std::string> changedKeys, waitingKeys;
    std::unordered_set<int> changedPointers, waitingPointers;
    std::vector<State::Event> later;
    for (auto& e : s.queue) {
        switch (e.kind) {
            case State::Event::Kind::Key: {
                bool change = (s.held.count(e.key) > 0) != e.down;
                // For a quick tap queued as A down, A up, the down is applied and the up waits, so
                // this frame sees A held and the next sees it released. Once a key waits, its
                // later events wait as well, which keeps their order.
                if (waitingKeys.count(e.key) || (change && changedKeys.count(e.key))) {
                    waitingKeys.insert(e.key);
                    later.push_back(std::move(e));
                    break;
                }
                if (change) changedKeys.insert(e.key);
                setKey(s, e.key, e.down);
                break;
            }
            case State::Event::Kind::Pointer:
                // The waiting test comes first, so that a Move queued after a postponed Up cannot
                // overtake it.
                if (waitingPointers.count(e.pointer.id) || !applyPointer(s, e.pointer, changedPointers)) {
                    waitingPointers.insert(e.pointer.id);
                    later.push_back(std::move(e));
                }
                break;
            case State::Event::Kind::FocusLost: {
                // A copy is needed because setKey erases from held, which would invalidate an
                // iterator over it.
                std::vector<std::string> down(s.held.begin(), s.held.end());
                for (const auto& k : down) setKey(s, k, false);
                for (auto& p : s.pointers) {
                    if (!p.down) continue;
                    p.down = false;
                    p.phase = TouchPhase::Canceled;
                    // The UI reads pointer events and not phases, so a cancelled press is reported
                    // to it as an ordinary Up.
                    s.frameEvents.push_back(PointerEvent{p.id, p.position, PointerPhase::Up});
                }
                // Whatever was still waiting happened before the focus went.
                later.clear();
                waitingKeys.clear();
                waitingPointers.clear();
                break;
            }
        }
    }
    // Postponed events become the head of the queue, so input arriving before the next frame is
    // placed behind them.
    s.queue = std::move(later);
    s.gamepad = s.pendingGamepad;

    float dt = Time::unscaledDeltaTime();
    for (size_t i = 0; i < s.axes.size(); ++i) {
        const AxisSetting& a = s.axes[i];
        if (a.fromGamepad) {
            // Sticks have no smoothing, so the raw value equals the normal one, dead zone
            // included.
            s.axisValues[i] = s.axisRaw[i] = stickAxisValue(s.gamepad[static_cast<size_t>(a.gamepadAxis)], a);
            continue;
        }
        auto anyHeld = [&](const std::vector<std::string>& list) {
            return std::any_of(list.begin(), list.end(), [&](const std::string& k) { return s.held.count(k) > 0; });
        };
        // Opposite keys held together cancel to 0, and several keys on one side still count as 1.
        float target = (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
        if (a.invert) target = -target;
        s.axisRaw[i] = target;
        s.axisValues[i] = stepKeyAxis(s.axisValues[i], target, a, dt);
    }
}

// ----- reads -----

const std::vector<PointerEvent>& InputSystem::pointerEvents() const { return state_->frameEvents; }

bool InputSystem::pointerDown(int id) const {
    auto* p = state_->findPointer(id);
    return p && p->down;
}

Vector2 InputSystem::pointerPosition(int id) const {
    auto* p = state_->findPointer(id);
    return p ? p->position : Vector2();
}

bool InputSystem::cursorVisible() const { return state_->cursorVisible; }

InputSystem::State::Pointer* InputSystem::State::findPointer(int id) {
    for (auto& p : pointers)
        if (p.id == id) return &p;
    return nullptr;
}

const InputSystem::State::Pointer* InputSystem::State::findPointer(int id) const {
    return const_cast<State*>(this)->findPointer(id);
}

float InputSystem::State::axis(const std::string& name, bool raw) const {
    bool found = false;
    float best = 0;
    for (size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].name != name) continue;
        found = true;
        float v = raw ? axisRaw[i] : axisValues[i];
        // Strictly greater, so on a tie the earlier entry wins. With keys at -0.6 and a stick at
        // 0.4 the result is -0.6, sign kept. The separate found flag tells an axis at rest from a
        // name that is not set up.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    if (!found) throw std::invalid_argument("Input axis '" + name + "' is not set up");
    return best;
}

}  // namespace gorge
