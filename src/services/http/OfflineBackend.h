#pragma once
// The null HTTP backend: every request fails, on the next pump, with the reason given.

#include <string>

#include "services/http/HttpBackend.h"

namespace gorge::Http {

class OfflineBackend final : public HttpBackend {
public:
    explicit OfflineBackend(std::string reason) : reason_(std::move(reason)) {}
    std::uint64_t Start(Request request, Completion completion) override;
    void Cancel(std::uint64_t id) override { deferred_.drop(id); }
    size_t pendingCount() const override { return deferred_.size(); }
    void pump() override { deferred_.runAll(); }
    void sceneUnloading() override {}

private:
    std::string reason_;
    DeferredCompletions deferred_;
    std::uint64_t nextId_ = 1;
};

}  // namespace gorge::Http
