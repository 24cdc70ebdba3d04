/*
 * Holds callbacks in one process-wide list until their time comes. Posting stores a callback with
 * its due time and a weak owner; at the start of a frame the registered module moves the due ones
 * out and runs those whose owner still lives. The list has no lock, so posting and delivery belong
 * on the same thread.
 */
#include "services/ads/StandInEvents.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "platform/time.h"

namespace gorge::ads {

namespace {
struct Pending {
    double due;
    std::weak_ptr<const void> owner;
    std::function<void()> event;
};
std::vector<Pending>& pending() {
    static std::vector<Pending> p;
    return p;
}
}  // namespace

void postStandInEvent(double delaySeconds, std::weak_ptr<const void> owner, std::function<void()> event) {
    // Never in the calling frame, even with no delay.
    double due = Time::unscaledTime() + (delaySeconds > 0 ? delaySeconds : 1e-6);
    pending().push_back(Pending{due, std::move(owner), std::move(event)});
}

void deliverStandInEvents(double now) {
    std::vector<Pending> due;
    // Due events leave the shared list before one runs, because an event that posts may make that
    // vector reallocate.
    std::erase_if(pending(), [&](Pending& p) {
        if (p.due > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    // An event may post more; they wait for a later frame.
    for (Pending& p : due)
        if (!p.owner.expired()) p.event();
}

namespace {
class StandInModule final : public EngineModule {
public:
    const char* moduleName() const override { return "ad stand-ins"; }
    void beginFrame() override { deliverStandInEvents(Time::unscaledTime()); }
};

[[maybe_unused]] const bool registered =
    registerModuleFactory(81, "ad stand-ins", [](const RuntimeOptions&) { return std::make_unique<StandInModule>(); });
}  // namespace

}  // namespace gorge::ads
