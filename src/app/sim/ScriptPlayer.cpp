/*
 * Feeds timed script events to the engine as game time moves on. Each call of deliverDue merges
 * two queues sorted by time: the script, walked by next_, and the releases that earlier taps have
 * scheduled. A `set` writes a field directly, raw keys and pointers go to the injector, and taps,
 * presses and releases go through fingerDown and fingerUp, which share heldFingers_ to match a
 * lift to its touch.
 */
#include "app/sim/ScriptPlayer.h"

#include <algorithm>

#include "app/sim/FieldPath.h"
#include "engine/core/InputInjection.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace gorge::sim {

namespace {
// Long enough for the press to be seen for several frames, short enough to read as a tap.
constexpr double kTapSeconds = 0.1;
// Frame times are sums of rounded steps: ten times 0.1 adds up to 0.9999999999999999, and without
// the slack an event at 1.0 would wait one more frame.
constexpr double kTimeSlack = 1e-9;

std::string where(const SimEvent& ev) { return "input line " + std::to_string(ev.line) + ": "; }
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<SimEvent> events) : events_(std::move(events)) {}

void ScriptPlayer::deliverDue(double time) {
    while (true) {
        // Only the head of each queue is looked at, so both must stay sorted by time. They are
        // checked again on every pass because a delivered tap adds a release.
        bool scripted = next_ < events_.size() && events_[next_].time <= time + kTimeSlack;
        bool release = !tapReleases_.empty() && tapReleases_.front().time <= time + kTimeSlack;
        if (!scripted && !release) return;
        // A tap's release goes before a scripted event of the same moment, so a tap then a press of
        // the same button is a lift and a new touch.
        if (release && (!scripted || tapReleases_.front().time <= events_[next_].time)) {
            // Copied first, because the erase below destroys the element that fingerUp would read.
            SimEvent up = tapReleases_.front();
            tapReleases_.erase(tapReleases_.begin());
            fingerUp(up);
        } else {
            deliver(events_[next_++], time);
        }
    }
}

void ScriptPlayer::deliver(const SimEvent& ev, double time) {
    using Kind = SimEvent::Kind;
    // Handled before the injector is fetched, so `set` works without an input module.
    if (ev.kind == Kind::Set) {
        std::string error;
        auto path = parseFieldPath(ev.key);
        if (!path) Log::Error("Sim", where(ev) + "'" + ev.key + "' is not OBJECT/Component.field, OBJECT.active or Time.timeScale");
        else if (!writeField(*path, ev.value, error)) Log::Error("Sim", where(ev) + error);
        return;
    }
    // A tap's release counts from the frame that delivers it, not from the script's time: a tap
    // for 5.0 delivered at 5.01 lifts at 5.11 or later. The -1 means no automatic lift.
    if (ev.kind == Kind::Tap || ev.kind == Kind::Press) return fingerDown(ev, ev.kind == Kind::Tap ? time + kTapSeconds : -1);
    if (ev.kind == Kind::Release) return fingerUp(ev);
    InputInjector* in = inputInjector();
    if (!in) {
        Log::Warn("Sim", where(ev) + "no input module, event ignored");
        return;
    }
    switch (ev.kind) {
        case Kind::KeyDown: in->key(ev.key, true); break;
        case Kind::KeyUp: in->key(ev.key, false); break;
        case Kind::PointerDown: in->pointer(ev.pointerId, ev.x, ev.y, PointerPhase::Down); break;
        case Kind::PointerMove: in->pointer(ev.pointerId, ev.x, ev.y, PointerPhase::Move); break;
        case Kind::PointerUp: in->pointer(ev.pointerId, ev.x, ev.y, PointerPhase::Up); break;
        default: break;
    }
}

void ScriptPlayer::fingerDown(const SimEvent& ev, double releaseAt) {
    InputInjector* in = inputInjector();
    GameObject* go = findAnyObject(ev.key);
    Ref<RectTransform> rect = go ? go->GetComponent<RectTransform>() : Ref<RectTransform>();
    if (!in || !go || !go->activeInHierarchy() || !rect) {
        Log::Error("Sim", where(ev) + "'" + ev.key + "' is not a UI object on the screen");
        return;
    }
    // One finger per object path: a second touch would overwrite the entry and lose the id needed
    // to lift the first.
    if (heldFingers_.count(ev.key)) {
        Log::Warn("Sim", where(ev) + "'" + ev.key + "' is already held");
        return;
    }
    Rect r = rect->screenRect();
    Vector2 middle(r.x + r.width / 2, r.y + r.height / 2);
    Ref<GameObject> hit = EventSystem::Raycast(middle);
    // A hit on a child counts as the object itself. Anything else only warns, and the touch still
    // goes down at that point.
    if (!hit || (&hit->transform() != &go->transform() && !hit->transform().IsChildOf(go->transform())))
        Log::Warn("Sim", where(ev) + "the finger on '" + ev.key + "' lands on '" + (hit ? hit->name() : "nothing") + "'");
    Finger finger{nextFinger_++, middle.x, middle.y};
    heldFingers_[ev.key] = finger;
    in->pointer(finger.id, middle.x, middle.y, PointerPhase::Down);
    if (releaseAt >= 0) {
        // The copy keeps the tap's key and line, so fingerUp finds the finger and its warnings
        // name the tap's line.
        SimEvent up = ev;
        up.kind = SimEvent::Kind::Release;
        up.time = releaseAt;
        tapReleases_.push_back(up);
        std::stable_sort(tapReleases_.begin(), tapReleases_.end(),
                         [](const SimEvent& a, const SimEvent& b) { return a.time < b.time; });
    }
}

void ScriptPlayer::fingerUp(const SimEvent& ev) {
    auto held = heldFingers_.find(ev.key);
    InputInjector* in = inputInjector();
    if (held == heldFingers_.end() || !in) {
        Log::Warn("Sim", where(ev) + "'" + ev.key + "' is not held");
        return;
    }
    // Lift where it went down, even if the object moved or went away since.
    Finger finger = held->second;
    heldFingers_.erase(held);
    in->pointer(finger.id, finger.x, finger.y, PointerPhase::Up);
}

}  // namespace gorge::sim
