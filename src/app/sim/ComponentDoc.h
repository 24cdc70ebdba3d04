#pragma once
// gorgeleap-sim components: every registered component with its fields, types and defaults, as
// markdown for docs/components.md. Written from the registry itself, so it cannot fall behind the
// code (a test regenerates it and compares).

#include <ostream>

namespace gorge::sim {

// Needs a running engine: some components reach for their services when constructed.
void writeComponentDoc(std::ostream& out);

}  // namespace gorge::sim
