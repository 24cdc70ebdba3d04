#pragma once
// Small pieces both programs' command lines are read with, so that they say the same things.

#include <string>
#include <vector>

namespace gorge::sim {

// The word after args[i] into `out` (i moves on to it); false with "OPTION needs a value".
bool optionValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error);
// A finite number: strtod alone takes "nan", "inf" and trailing junk.
bool toDouble(const std::string& text, double& out);
// False with "OPTION: 'DIR' is not a folder".
bool isFolderOption(const std::string& option, const std::string& dir, std::string& error);

}  // namespace gorge::sim
