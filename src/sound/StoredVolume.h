#pragma once
// The master volume as the property "curr_volume" keeps it.

#include <string>

namespace gorge::StoredVolume {

// The stored volume: 0.5 when nothing (or only white space) is stored or the file is damaged,
// 0 when the text is not a number.
float load();
// Stores `volume`, clamped to 0..1, as invariant decimal text ("0.5").
void save(float volume);

}  // namespace gorge::StoredVolume
