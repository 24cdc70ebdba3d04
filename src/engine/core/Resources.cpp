/*
 * Finds files by relative path in an ordered list of base folders and reads them whole. The
 * folders sit in function-local statics that the setters replace, and the list is built afresh for
 * each lookup, so a change shows in the next Find. ReadText goes through Find, so the path check
 * there covers both.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/resources.h"

namespace gorge::Resources {

namespace {
std::string& assetFolder() {
    static std::string dir = GORGELEAP_ASSET_DIR;
    return dir;
}
std::string& generatedFolder() {
    static std::string dir = std::string(GORGELEAP_BUILD_DIR) + "/generated";
    return dir;
}
// Asset paths come from scene files: only paths that stay below the asset folders are looked up.
bool staysInside(const std::string& relativePath) {
    // The test is for the substring "..", so a file name such as "a..b.txt" is turned down as
    // well.
    return !relativePath.empty() && relativePath.find("..") == std::string::npos &&
           relativePath.find('\0') == std::string::npos && !std::filesystem::path(relativePath).has_root_path();
}
std::string& overrideFolder() {
    static std::string dir;
    return dir;
}
}  // namespace

const std::string& overrideDir() { return overrideFolder(); }
void setOverrideDir(const std::string& dir) { overrideFolder() = dir; }

std::vector<std::string> searchDirs() {
    std::vector<std::string> dirs;
    // First in the list, so a file here hides one of the same path below. Left out while unset: an
    // empty base would mean the working directory.
    if (!overrideFolder().empty()) dirs.push_back(overrideFolder());
    dirs.push_back(assetFolder());
    dirs.push_back(generatedFolder());
    return dirs;
}

const std::string& assetDir() { return assetFolder(); }
void setAssetDir(const std::string& dir) { assetFolder() = dir; }
const std::string& generatedDir() { return generatedFolder(); }
void setGeneratedDir(const std::string& dir) { generatedFolder() = dir; }

std::optional<std::string> Find(const std::string& relativePath) {
    if (!staysInside(relativePath)) return std::nullopt;
    for (const std::string& base : searchDirs()) {
        std::filesystem::path p = std::filesystem::path(base) / relativePath;
        // With an error code the check does not throw; a path that cannot be examined counts as
        // missing and the next folder is tried.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> ReadText(const std::string& relativePath) {
    auto path = Find(relativePath);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file gives an empty string, not nullopt, because the stream's state after the copy
    // is not looked at.
    return s.str();
}

}  // namespace gorge::Resources
