// Where persistent data lives, and setting the folder up on first use.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log.h"
#include "platform/system.h"

namespace gorge::System {

namespace {
struct DataFolder {
    std::string overrideDir;
    std::string current;
    bool ready = false;
    std::string warnedAbout;
};
DataFolder& folder() {
    static DataFolder f;
    return f;
}

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}
}  // namespace

std::string defaultDataDir() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/gorgeleap";
    return homeDir() + "/.local/share/gorgeleap";
}

void setDataDir(const std::string& dir) {
    DataFolder& f = folder();
    f.overrideDir = dir;
    f.ready = false;
}

const std::string& dataDir() {
    DataFolder& f = folder();
    std::string dir = f.overrideDir.empty() ? defaultDataDir() : f.overrideDir;
    if (f.ready && dir == f.current) return f.current;
    f.current = dir;
    f.ready = false;
    std::error_code ec;
    bool created = std::filesystem::create_directories(dir, ec);
    if (!ec && !std::filesystem::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        // Tried again on the next use; said once per folder.
        if (f.warnedAbout != dir) Log::Warn("System", "cannot create the data folder '" + dir + "': " + ec.message());
        f.warnedAbout = dir;
        return f.current;
    }
    if (created) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    f.ready = true;
    Log::setFile(dir + "/gorgeleap.log");
    return f.current;
}

}  // namespace gorge::System
