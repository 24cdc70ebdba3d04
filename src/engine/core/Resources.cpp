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
}  // namespace

const std::string& assetDir() { return assetFolder(); }
void setAssetDir(const std::string& dir) { assetFolder() = dir; }
const std::string& generatedDir() { return generatedFolder(); }
void setGeneratedDir(const std::string& dir) { generatedFolder() = dir; }

std::optional<std::string> Find(const std::string& relativePath) {
    if (relativePath.empty() || relativePath.find("..") != std::string::npos) return std::nullopt;
    for (const std::string* base : {&assetFolder(), &generatedFolder()}) {
        std::filesystem::path p = std::filesystem::path(*base) / relativePath;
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
    return s.str();
}

}  // namespace gorge::Resources
