// The remote-configuration client over platform/http.h, with its kept answer in the data folder.
// Its module (network, order 21) delivers the answers that need no request.

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/Runtime.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/remote_config.h"
#include "platform/system.h"
#include "services/remote_config/ConfigDocument.h"

namespace gorge::RemoteConfig {

namespace {
// One per process, made by client() on first use. `current` is what appConfig() hands out;
// `dueNextFrame` holds answers waiting for the module's next beginFrame().
struct Client {
    std::vector<std::pair<int, FetchCompletedHandler>> handlers;
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer handler.
    int nextHandlerId = 1;
    std::string customUserId;
    ConfigValues current;
    std::vector<ConfigResponse> dueNextFrame;
};
Client& client() {
    static Client c;
    return c;
}

std::string cachePath() { return System::dataDir() + "/" + cacheFileName; }

// Replaces the current settings before calling the handlers, so a handler that reads appConfig()
// sees the answer it is being given. Failed fetches come through here too and replace them with
// whatever fallback() found.
void deliver(const ConfigResponse& response) {
    Client& c = client();
    c.current = response.config;
    // A handler may add handlers; those get the next fetch, not this one.
    auto handlers = c.handlers;
    // The copy also means that a handler removed by an earlier one in this round is still called.
    for (auto& [id, handler] : handlers) {
        // Caught per handler, so that one throwing a std::exception does not keep the later ones
        // from getting the answer.
        try {
            handler(response);
        } catch (const std::exception& e) {
            Log::Error("RemoteConfig", std::string("a fetch handler failed: ") + e.what());
        }
    }
}

// The fetch failed: the kept answer if there is a readable one, else nothing.
ConfigResponse fallback(const std::string& error) {
    ConfigResponse r;
    // Stays set even when the kept answer is found, so a Cached response still carries the reason
    // the fetch failed.
    r.error = error;
    if (auto text = System::ReadFile(cachePath())) {
        std::string cacheError;
        if (auto values = parseConfigDocument(*text, cacheError)) {
            r.origin = ConfigOrigin::Cached;
            r.config = std::move(*values);
        } else {
            Log::Warn("RemoteConfig", "the kept settings '" + cachePath() + "' are damaged: " + cacheError);
        }
    }
    Log::Warn("RemoteConfig", "fetch failed (" + error + "); using " + (r.origin == ConfigOrigin::Cached ? "the kept settings" : "the defaults"));
    return r;
}

// Every path ends in one deliver(). A network error, a status outside 200..299 (304 included) or a
// body that does not parse goes through fallback().
void completed(const Http::TextResult& result) {
    if (result.networkError) return deliver(fallback(result.text));
    if (result.status < 200 || result.status > 299) return deliver(fallback("HTTP status " + std::to_string(result.status)));
    std::string error;
    auto values = parseConfigDocument(result.text, error);
    if (!values) return deliver(fallback(error));
    std::string writeError;
    // Written only after the text has parsed, so a broken answer does not replace the last good
    // one on disk. It must stay ahead of the move of `*values` below. A failed write is logged and
    // the settings are still delivered.
    if (!System::WriteFileAtomic(cachePath(), writeConfigDocument(*values), &writeError))
        Log::Warn("RemoteConfig", "cannot keep the settings: " + writeError);
    ConfigResponse r;
    r.origin = ConfigOrigin::Remote;
    r.config = std::move(*values);
    deliver(r);
}

std::string requestBody(const Attributes& user, const Attributes& app) {
    nlohmann::ordered_json body;
    body["customUserId"] = client().customUserId;
    // Made an empty object first, so that without attributes the key is sent as {} and not left
    // out.
    body["userAttributes"] = nlohmann::ordered_json::object();
    for (auto& [k, v] : user) body["userAttributes"][k] = v;
    body["appAttributes"] = nlohmann::ordered_json::object();
    for (auto& [k, v] : app) body["appAttributes"][k] = v;
    body["platform"] = System::PlatformName(System::platform());
    body["appVersion"] = System::DeploymentSetting("app_version").value_or("");
    // Compact output. With `replace`, invalid UTF-8 in an attribute becomes U+FFFD; the library's
    // default would throw out of FetchConfigs().
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

class RemoteConfigModule final : public EngineModule {
public:
    const char* moduleName() const override { return "remote_config"; }
    void beginFrame() override {
        std::vector<ConfigResponse> due;
        // Swapped out before delivery because a handler may call FetchConfigs(), which can append
        // to this vector and would invalidate the loop. Such an answer waits for the next frame.
        due.swap(client().dueNextFrame);
        for (auto& r : due) deliver(r);
    }
};

[[maybe_unused]] const bool registered = registerModuleFactory(
    21, "remote_config", [](const RuntimeOptions&) { return std::make_unique<RemoteConfigModule>(); });
}  // namespace

int AddFetchCompletedHandler(FetchCompletedHandler handler) {
    Client& c = client();
    c.handlers.emplace_back(c.nextHandlerId, std::move(handler));
    return c.nextHandlerId++;
}

void RemoveFetchCompletedHandler(int id) {
    auto& h = client().handlers;
    std::erase_if(h, [id](const auto& entry) { return entry.first == id; });
}

// Read when a request body is built, so it has to be set before the FetchConfigs() call that
// should carry it.
void setCustomUserId(const std::string& id) { client().customUserId = id; }

void FetchConfigs(const Attributes& userAttributes, const Attributes& appAttributes) {
    std::string url = System::DeploymentSetting("remote_config_url").value_or("");
    if (url.empty()) {
        ConfigResponse r;
        r.error = "no remote_config_url in the deployment settings";
        // Queued, so on this path no handler runs inside the caller's FetchConfigs(). It does not
        // go through fallback(), so the kept answer is not read.
        client().dueNextFrame.push_back(std::move(r));
        return;
    }
    Http::Request request;
    request.url = url;
    request.post = true;
    request.body = requestBody(userAttributes, appAttributes);
    request.headers = {{"Content-Type", "application/json"}};
    request.keepAcrossScenes = true;
    Http::Start(std::move(request), {completed, {}});
}

// The reference stays valid, but its contents change with each deliver(); copy what must outlast
// the next answer.
const ConfigValues& appConfig() { return client().current; }

}  // namespace gorge::RemoteConfig
