#pragma once
// What carries the transfers behind platform/http.h. The curl backend is the real one; the offline
// backend fails every request, for builds and runs without a network. Both deliver completions
// only from pump(), so a completion always runs on a later frame than its start.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/http.h"

namespace gorge::Http {

class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    virtual std::uint64_t Start(Request request, Completion completion) = 0;
    virtual void Cancel(std::uint64_t id) = 0;
    virtual size_t pendingCount() const = 0;
    // Advances the transfers without waiting and runs the completions that are due.
    virtual void pump() = 0;
    // Ends the transfers that belong to the scene; each completes, on the next pump, as cancelled.
    virtual void sceneUnloading() = 0;
};

HttpBackend& backend();
// Null puts the real backend back (made on first use).
void setBackend(std::unique_ptr<HttpBackend> backend);

// Completions waiting for the next pump. Swapped out before running, so that a completion that
// starts a request which fails at once does not see its own failure in the same pump.
class DeferredCompletions {
public:
    void push(std::uint64_t id, std::function<void()> run) { queue_.push_back({id, std::move(run)}); }
    void drop(std::uint64_t id);
    bool contains(std::uint64_t id) const;
    size_t size() const { return queue_.size(); }
    void runAll();

private:
    struct Item {
        std::uint64_t id;
        std::function<void()> run;
    };
    std::vector<Item> queue_;
};

// Runs the completion that fits the request with a network error.
void completeWithError(const Completion& completion, bool picture, const std::string& error);
// Problems with a request that are known before any byte is sent; empty when it may go.
std::string checkRequest(const Request& request);

}  // namespace gorge::Http
