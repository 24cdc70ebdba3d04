/*
 * Each helper returns false on failure, and the two that take error also put a message there for
 * the caller to print.
 */
#include "app/sim/ArgWords.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace gorge::sim {

bool optionValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}

bool toDouble(const std::string& text, double& out) {
    char* end = nullptr;
    // Written even when the text is refused: "12x" leaves 12 in out and returns false.
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

bool isFolderOption(const std::string& option, const std::string& dir, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    error = option + ": '" + dir + "' is not a folder";
    return false;
}

}  // namespace gorge::sim
