#pragma once
// Runs the routines of all behaviours: started at once up to their first wait, then polled
// after Update each frame. A routine dies with its owner (destroyed, or disabled with its object).

#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace gorge {

class RoutineScheduler {
public:
    ~RoutineScheduler();
    void start(Behaviour& owner, Routine::Handle handle);
    // Starts a routine that another routine awaits, with the same owner.
    void startChild(Routine::Handle handle);
    // Resumes every routine whose wait is over.
    void resumeReady();
    void stopAll(const Behaviour& owner);
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Behaviour* owner;
        std::weak_ptr<Liveness> ownerLife;
        Routine::Handle handle;
        bool stopped = false;
    };
    // Runs one step; returns false when the routine is over (finished, failed or stopped).
    bool step(Entry& e);
    void removeStopped();

    std::vector<Entry> entries_;
    Behaviour* runningOwner_ = nullptr;
    bool resuming_ = false;
};

}  // namespace gorge
