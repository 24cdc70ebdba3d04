// platform/input.h on top of the running input module. Without one (a bare engine in a tool),
// nothing is ever held and every axis reads 0; key names are still checked.

#include "platform/input.h"

#include <stdexcept>

#include "engine/input/InputState.h"
#include "engine/input/KeyNames.h"

namespace gorge::Input {

namespace {
// Looked up afresh on each call, because the module may be created or destroyed between calls;
// null means no module is running.
InputSystem::State* state() {
    auto* input = InputSystem::instance();
    return input ? &input->state() : nullptr;
}

// Takes a pointer to member so that held, pressed and released share one lookup, with false as the
// answer when there is no module.
bool inSet(const std::unordered_set<std::string> InputSystem::State::*set, const std::string& key) {
    auto* s = state();
    return s && (s->*set).count(key) > 0;
}

// Throws for buttons outside 0..2, even without a module. The names it returns are not in the key
// table, so the mouse functions go to inSet directly and skip keys::require, which would reject
// them.
std::string mouseKey(int button) {
    if (button < 0 || button > 2) throw std::invalid_argument("mouse button " + std::to_string(button) + " does not exist");
    return keys::mouseButton(button);
}

// Pointer 0 is the mouse and never counts. A finger lifted or cancelled in this frame still does,
// so a caller can see its final phase before the next beginFrame drops it.
bool isTouch(const InputSystem::State::Pointer& p) {
    return p.id != 0 && (p.down || p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled);
}
}  // namespace

bool GetKey(const std::string& name) {
    keys::require(name);
    return inSet(&InputSystem::State::held, name);
}
bool GetKeyDown(const std::string& name) {
    keys::require(name);
    return inSet(&InputSystem::State::pressed, name);
}
bool GetKeyUp(const std::string& name) {
    keys::require(name);
    return inSet(&InputSystem::State::released, name);
}

float GetAxis(const std::string& axisName) {
    auto* s = state();
    return s ? s->axis(axisName, false) : 0;
}
float GetAxisRaw(const std::string& axisName) {
    auto* s = state();
    return s ? s->axis(axisName, true) : 0;
}

Vector2 mousePosition() {
    auto* input = InputSystem::instance();
    return input ? input->pointerPosition(0) : Vector2();
}
bool GetMouseButton(int button) { return inSet(&InputSystem::State::held, mouseKey(button)); }
bool GetMouseButtonDown(int button) { return inSet(&InputSystem::State::pressed, mouseKey(button)); }
bool GetMouseButtonUp(int button) { return inSet(&InputSystem::State::released, mouseKey(button)); }

int touchCount() {
    auto* s = state();
    if (!s) return 0;
    int n = 0;
    for (const auto& p : s->pointers) n += isTouch(p) ? 1 : 0;
    return n;
}

Touch GetTouch(int index) {
    auto* s = state();
    int left = index;
    if (s && index >= 0)
        for (const auto& p : s->pointers)
            if (isTouch(p) && left-- == 0) return Touch{p.id, p.position, p.position - p.frameStart, p.phase};
    throw std::out_of_range("no touch at index " + std::to_string(index));
}

const std::string& backKeyName() {
#ifdef __ANDROID__
    static const std::string name = "AC_BACK";
#else
    static const std::string name = "Escape";
#endif
    return name;
}
bool GetBackKeyDown() { return GetKeyDown(backKeyName()); }
bool GetBackKeyUp() { return GetKeyUp(backKeyName()); }

bool cursorVisible() {
    auto* s = state();
    // Without a module the cursor counts as visible, which matches the default in State.
    return !s || s->cursorVisible;
}
void setCursorVisible(bool visible) {
    if (auto* s = state()) s->cursorVisible = visible;
}

}  // namespace gorge::Input
