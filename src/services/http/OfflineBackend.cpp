/*
 * Turns each started request into a queued error, which pump() delivers through the picture or
 * text callback unless Cancel drops it.
 */
#include "services/http/OfflineBackend.h"

namespace gorge::Http {

std::uint64_t OfflineBackend::Start(Request request, Completion completion) {
    std::uint64_t id = nextId_++;
    bool picture = request.picture;
    std::string error = "offline: " + reason_;
    deferred_.push(id, [completion = std::move(completion), picture, error] { completeWithError(completion, picture, error); });
    return id;
}

}  // namespace gorge::Http
