#pragma once
// A headless world with a data folder of its own, a settings service on 127.0.0.1 whose answer
// the test sets, and deployment settings that point at it, with short network timeouts.

#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "platform/remote_config.h"
#include "platform/system.h"
#include "support/TempFolder.h"
#include "support/HttpTestServer.h"

namespace gorge::test {

class RemoteConfigWorld : public HeadlessWorld {
protected:
    RemoteConfigWorld() {
        useShortNetworkTimeouts();
        server->Post("/config", [this](const httplib::Request& req, httplib::Response& res) {
            std::string mode;
            {
                std::lock_guard lock(mutex_);
                requests.push_back({req.body, req.get_header_value("Content-Type")});
                res.status = status_;
                res.set_content(body_, "application/json");
                mode = mode_;
            }
            if (mode == "hang") server.hang();
        });
        server.start();
        writeDeployment(server.url("/config"));
        handlerId_ = RemoteConfig::AddFetchCompletedHandler([this](const RemoteConfig::ConfigResponse& r) {
            responses.push_back(r);
            responseFrames.push_back(Time::frameCount());
        });
    }
    ~RemoteConfigWorld() override {
        // Fetches survive scene loads; let this test's finish so they do not land in the next.
        server.release();
        runFramesUntil(engine, [] { return Http::pendingCount() == 0; });
        runFrames(1);
        RemoteConfig::RemoveFetchCompletedHandler(handlerId_);
        server.stop();
        System::setDeploymentFile("");
        Http::setLimits({});
    }

    // The answer of the settings service from now on; mode "hang" never answers.
    void answer(int status, std::string body, std::string mode = "") {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        mode_ = std::move(mode);
    }
    void writeDeployment(const std::string& url) {
        nlohmann::json d = {{"property_pass_phrase", "vopnuhsgitzwb"}, {"remote_config_url", url}, {"app_version", "1.2.3"}};
        std::ofstream(settingsFolder.file("deployment.json")) << d.dump();
        System::setDeploymentFile(settingsFolder.file("deployment.json"));
    }
    // Runs frames until `count` fetches have completed in all.
    void waitForResponses(size_t count) {
        runFramesUntil(engine, [&] { return responses.size() >= count; });
        ASSERT_GE(responses.size(), count) << "no answer within the guard time";
    }
    size_t requestCount() {
        std::lock_guard lock(mutex_);
        return requests.size();
    }
    bool cacheExists() const { return System::FileExists(dataDir.file(RemoteConfig::cacheFileName)); }

    struct Seen {
        std::string body;
        std::string contentType;
    };
    std::vector<Seen> requests;
    std::vector<RemoteConfig::ConfigResponse> responses;
    std::vector<int> responseFrames;
    TempDataDir dataDir;
    TempFolder settingsFolder;
    LocalServer server;

private:
    std::mutex mutex_;
    int status_ = 200;
    std::string body_ = R"({"configs":{}})";
    std::string mode_;
    int handlerId_ = 0;
};

}  // namespace gorge::test
