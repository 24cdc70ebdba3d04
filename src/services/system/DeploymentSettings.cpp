// Deployment settings: one flat JSON object in assets/config/deployment.json, read once.
// Several subsystems keep their keys in the same file, so unknown keys are normal here.

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/system.h"

namespace gorge::System {

namespace {
const char* const kDefaultFile = "config/deployment.json";

struct Settings {
    std::string file;  // empty: the default file below the assets
    bool loaded = false;
    Json::Record record;
};
Settings& settings() {
    static Settings s;
    return s;
}

void load(Settings& s) {
    s.loaded = true;
    s.record = Json::Record();
    std::string path = s.file;
    if (path.empty()) {
        auto found = Resources::Find(kDefaultFile);
        if (!found) {
            Log::Error("System", std::string("deployment settings '") + kDefaultFile + "' not found below " + Resources::assetDir());
            return;
        }
        path = *found;
    }
    auto text = ReadFile(path);
    if (!text) {
        Log::Error("System", "cannot read the deployment settings '" + path + "'");
        return;
    }
    std::string error;
    auto record = Json::Record::parse(*text, &error);
    if (!record) {
        Log::Error("System", "deployment settings '" + path + "' are not a JSON object: " + error);
        return;
    }
    s.record = std::move(*record);
}
}  // namespace

void setDeploymentFile(const std::string& path) {
    Settings& s = settings();
    s.file = path;
    s.loaded = false;
}

std::optional<std::string> DeploymentSetting(const std::string& key) {
    Settings& s = settings();
    if (!s.loaded) load(s);
    return s.record.GetString(key);
}

}  // namespace gorge::System
