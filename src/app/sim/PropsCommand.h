#pragma once
// gorgeleap-sim props: reads and writes the player's properties, for players and support.
//
//   props get KEY          prints the value; exit 1 when missing, 3 ("damaged") when damaged
//   props set KEY VALUE    exit 4 when the write failed
//   props list             one line per property: KEY, a tab, the value as a JSON string
//                          (or the word damaged); exit 3 if any is damaged
// Each takes --data-dir DIR and --config FILE (the deployment settings). Exit 2: bad arguments or
// no pass phrase.

#include <ostream>
#include <string>
#include <vector>

namespace gorge::sim {

// `args` are the words after "props".
int runPropsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace gorge::sim
