#pragma once
// The game's clips, each a mono buffer at kRate.

#include "Dsp.h"

namespace soundgen {

// A single-cylinder four-stroke at idle (about 1500 rpm): a loop of whole firing cycles.
Buffer engineIdle();
// The same engine near the top of its revs (about 9000 rpm): a brighter, buzzing loop.
Buffer engineHigh();
// Electric starter cranking, the engine catching, a blip of revs and settling towards idle.
Buffer engineStart();
// The clunk of the gearbox: a low knock with a metallic click.
Buffer gearChange();
// A tyre sliding on hard ground: a wavering squeal over scrubbing noise.
Buffer tyreSkid();
// Something heavy falling into water: impact, spray and bubbles.
Buffer waterSplash();
// Fireworks at the goal: three bursts, each a crack and a boom with crackling, and their echo.
Buffer fireCracker();

}  // namespace soundgen
