/*
 * Keeps suspended coroutines in one vector and steps each from one wait to the next. An awaitable
 * stores a condition in the promise's waitUntil; resumeReady polls it and steps the routine once
 * it holds. Stopping only marks an entry. removeStopped destroys the frames later, when no routine
 * is on the stack and no pass is walking the vector, because a running frame must not be destroyed
 * and the pass relies on its indices.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "platform/time.h"

namespace gorge {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

bool RoutineScheduler::step(Entry& e) {
    // Steps nest when a routine starts another, so the outer owner is put back afterwards; null
    // again means that no routine is on the stack.
    Behaviour* previous = runningOwner_;
    runningOwner_ = e.owner;
    // The old condition is dropped before resuming, and whatever the routine awaits next sets a
    // new one. With none set, the next pass resumes it straight away.
    e.handle.promise().waitUntil = nullptr;
    e.handle.resume();
    runningOwner_ = previous;
    auto& promise = e.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            logCallbackError(e.owner, "routine", ex.what());
        } catch (...) {
            logCallbackError(e.owner, "routine", "unknown exception");
        }
        // A failed routine still counts as finished, so a routine awaiting it goes on instead of
        // waiting forever.
        promise.error = nullptr;
        *promise.finished = true;
        return false;
    }
    return !e.handle.done() && !e.stopped;
}

void RoutineScheduler::start(Behaviour& owner, Routine::Handle handle) {
    if (!handle) return;
    entries_.push_back(Entry{&owner, owner.liveness(), handle});
    // The entry may move while the routine runs (it can start others), so step a copy of its index.
    size_t index = entries_.size() - 1;
    // A stopAll during the step marks the entry in the vector, not this copy, which is why the
    // entry's own flag is checked again below.
    Entry copy = entries_[index];
    bool goesOn = step(copy);
    // Find it again: starting nested routines may have grown the vector.
    for (auto& e : entries_)
        if (e.handle == handle) {
            if (!goesOn || e.stopped) e.stopped = true;
            break;
        }
    if (!resuming_) removeStopped();
}

void RoutineScheduler::startChild(Routine::Handle handle) {
    if (!runningOwner_) {
        // Awaited outside any routine: nobody can own it.
        handle.destroy();
        return;
    }
    start(*runningOwner_, handle);
}

void RoutineScheduler::resumeReady() {
    resuming_ = true;
    // Routines started during the pass land beyond n. With 3 entries and one added, the pass
    // covers 0 to 2; the fourth has had its first step in start and is polled from the next pass
    // on.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].stopped) continue;
        // The owner is a raw pointer that may outlive its object, so its liveness is checked
        // before the pointer is used.
        auto life = entries_[i].ownerLife.lock();
        if (!life || !life->alive) { entries_[i].stopped = true; continue; }
        auto& wait = entries_[i].handle.promise().waitUntil;
        bool ready = true;
        if (wait) {
            ready = false;
            bool failed = true;
            guarded(entries_[i].owner, "routine wait", [&] {
                ready = wait();
                failed = false;
            });
            if (failed) {
                // It would throw again every frame: end the routine like a failing step.
                entries_[i].stopped = true;
                *entries_[i].handle.promise().finished = true;
                continue;
            }
        }
        if (!ready) continue;
        // Resuming may start routines and reallocate entries_, so no reference into it may be held
        // across the step. The index stays right, since nothing is removed while resuming_ is set.
        Entry copy = entries_[i];
        bool goesOn = step(copy);
        if (!goesOn) entries_[i].stopped = true;
    }
    resuming_ = false;
    removeStopped();
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) {
            // Only marked here: the caller may be one of these very routines, whose frame must
            // last until its step returns.
            e.stopped = true;
            *e.handle.promise().finished = true;
        }
    if (!resuming_ && runningOwner_ == nullptr) removeStopped();
}

void RoutineScheduler::removeStopped() {
    if (runningOwner_ != nullptr) return;  // a routine is on the stack; clean up after it
    // The stable order keeps a parent ahead of the child it awaits, so a child that ends during a
    // pass lets its parent go on in the next one.
    auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
    for (auto it = dead; it != entries_.end(); ++it) it->handle.destroy();
    entries_.erase(dead, entries_.end());
}

// ---------------------------------------------------------------------------------------------
// Awaitables

void Routine::await_suspend(std::coroutine_handle<RoutinePromise> parent) {
    // The flag is shared because the child's frame may be destroyed before the parent's condition
    // is next polled.
    std::shared_ptr<bool> finished = handle_.promise().finished;
    parent.promise().waitUntil = [finished] { return *finished; };
    // The scheduler destroys the frame from here on, so this object has to give up its handle.
    Handle child = release();
    Engine::current().routines().startChild(child);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    double end = static_cast<double>(Time::time()) + seconds;
    h.promise().waitUntil = [end] { return Time::time() >= end; };
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    double end = static_cast<double>(Time::unscaledTime()) + seconds;
    h.promise().waitUntil = [end] { return Time::unscaledTime() >= end; };
}

void NextFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    int frame = Time::frameCount();
    // Strictly greater: a routine that gets here in frame 7 stays suspended if polled again in
    // frame 7 and goes on in frame 8.
    h.promise().waitUntil = [frame] { return Time::frameCount() > frame; };
}

}  // namespace gorge
