// An input script for the sim, and the field paths of its set lines.

#include "app/sim/FieldPath.h"
#include "app/sim/SimInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gorge::sim;
    std::string error;
    auto events = parseSimInput(std::string(gorge::fuzz::text(data, size)), error);
    if (!events) {
        gorge::fuzz::require(!error.empty());
        return 0;
    }
    for (size_t i = 1; i < events->size(); ++i) gorge::fuzz::require((*events)[i - 1].time <= (*events)[i].time);
    for (const SimEvent& e : *events)
        if (e.kind == SimEvent::Kind::Set) parseFieldPath(e.key);
    return 0;
}
