#pragma once
// HTTP for game code: a POST of a raw body that yields the body text, and a picture download.
//
//   Routine Fetch() {
//       Http::TextResult r = co_await Http::Post(url, body, {{"Content-Type", "application/json"}});
//       if (r.networkError) { Log::Debug(r.text); co_return; }
//       ...
//   }
//
// Transfers run on the main thread: the network module advances them once per frame, and a
// waiting routine resumes in a later frame, after Update. Nothing blocks a frame. Only http and
// https are spoken, certificates are checked, redirects are not followed, and every transfer has
// a connect timeout, a total timeout and a body limit (see Limits).
//
// A request started from a routine ends with it: when its component goes the transfer is
// cancelled. A scene unload ends every request not started with keepAcrossScenes; a routine
// that lives on (its object is kept across loads) then resumes with a network error. Work that
// must finish whatever scene is running (a record kept for the whole process) uses start() with
// keepAcrossScenes.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine.h"

namespace gorge::Http {

struct Limits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;          // from the start of the transfer to its last byte
    size_t maxTextBytes = 1u << 20;       // 1 MiB
    size_t maxPictureBytes = 8u << 20;    // 8 MiB, before decoding
    // Width x height of a decoded picture. Decoding runs in the frame that receives the picture,
    // so this also bounds that frame's hitch (see bench/services/HttpBench.cpp).
    long long maxPixels = 2048LL * 2048;
};
// Applies to transfers started afterwards.
void setLimits(const Limits& limits);
const Limits& limits();

struct Header {
    std::string name;
    std::string value;
};

struct TextResult {
    // The request did not complete: refused, timed out, too large, cancelled, bad address.
    bool networkError = false;
    long status = 0;   // HTTP status when it completed
    // The body (any status), or the error description when networkError is set.
    std::string text;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

struct PictureResult {
    bool networkError = false;  // as for TextResult, and a body that is not a PNG or JPEG
    bool httpError = false;     // completed with a status outside 200..299
    long status = 0;
    std::string error;          // what went wrong; empty on success
    std::shared_ptr<const Picture> picture;  // set on success
    bool ok() const { return !networkError && !httpError && picture; }
};

struct Request {
    std::string url;
    std::string body;           // POST body; requests without one are GETs
    bool post = false;
    std::vector<Header> headers;
    bool picture = false;       // picture limits, decoded into PictureResult
    bool keepAcrossScenes = false;
};

// What completes a request: exactly one of the two, depending on Request::picture.
struct Completion {
    std::function<void(const TextResult&)> onText;
    std::function<void(const PictureResult&)> onPicture;
};

// Starts a transfer; the completion runs on the main thread in a later frame, also when the
// request fails at once. Returns an id for Cancel().
std::uint64_t Start(Request request, Completion completion);
// Drops a transfer; its completion never runs. Unknown or finished ids are ignored.
void Cancel(std::uint64_t id);
// Transfers that have not completed yet.
size_t pendingCount();

// ----- awaitables for routines -----

template <class Result>
class Awaiter {
public:
    explicit Awaiter(Request request) : request_(std::move(request)), state_(std::make_shared<State>()) {}
    Awaiter(Awaiter&& o) noexcept = default;
    Awaiter(const Awaiter&) = delete;
    ~Awaiter() {
        // The routine is gone (its component died, or it was stopped) before the answer came.
        if (state_ && id_ && !state_->done) Cancel(id_);
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) {
        std::weak_ptr<State> weak = state_;
        Completion c;
        auto finish = [weak](const Result& r) {
            if (auto s = weak.lock()) {
                s->result = r;
                s->done = true;
            }
        };
        if constexpr (std::is_same_v<Result, PictureResult>) c.onPicture = finish;
        else c.onText = finish;
        id_ = Start(std::move(request_), std::move(c));
        std::shared_ptr<State> s = state_;
        h.promise().waitUntil = [s] { return s->done; };
    }
    Result await_resume() { return std::move(state_->result); }

private:
    struct State {
        bool done = false;
        Result result;
    };
    Request request_;
    std::shared_ptr<State> state_;
    std::uint64_t id_ = 0;
};

// POST `body` to `url` with these headers; yields the body text or the network error.
Awaiter<TextResult> Post(std::string url, std::string body, std::vector<Header> headers = {});
// GET a PNG or JPEG and decode it to RGBA.
Awaiter<PictureResult> GetPicture(std::string url);

}  // namespace gorge::Http
