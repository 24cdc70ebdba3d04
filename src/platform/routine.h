#pragma once
// Resumable routines: C++20 coroutines started on a Behaviour.
//
//   Routine Blink() { for (;;) { light.toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
//
// Waits are checked once per frame after Update. WaitForSeconds counts scaled game time, so it
// holds while the time scale is 0 and resumes in the first frame at or past its end.
// A routine can await another Routine (it resumes when that one has finished) and any
// awaitable built on WaitUntil.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace gorge {

class Routine;

struct RoutinePromise {
    // Polled after Update each frame while the routine waits; null = ready at once.
    std::function<bool()> waitUntil;
    std::exception_ptr error;
    // Set when the routine has finished; nested waits poll it.
    std::shared_ptr<bool> finished = std::make_shared<bool>(false);

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        *finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> parent);
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

inline Routine RoutinePromise::get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }

// Base for awaitables that wait on a condition polled once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) { h.promise().waitUntil = condition; }
    void await_resume() const noexcept {}
};

// Scaled game seconds.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

// Unscaled seconds: runs on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

}  // namespace gorge
