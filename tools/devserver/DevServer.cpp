/*
 * Turns the command line into Options, then hangs the settings route, the house-ad route, the
 * picture folder and a logger on an httplib server that the caller owns and runs. The POST
 * handlers keep their own copy of the options, so the caller must finish changing those before it
 * calls configure. A file that cannot be used becomes a 500 with a small JSON error.
 */
#include "devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace gorge::devserver {

namespace {
// Gives nullopt when the file cannot be opened. An empty file gives an empty string, which
// settingsDocument rejects but the house-ad route sends as it is.
std::optional<std::string> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pictures point back at this server, under the address the game used to reach it.
std::string builtInHouseAd(const std::string& host) {
    std::string self = "http://" + host;
    // ordered_json keeps the fields in the order written here; plain json would sort them by name.
    nlohmann::ordered_json r = {
        {"aduse", "yes"},
        {"adimg_kr1", self + "/img/mobilead_kr.png"},
        {"adimg_kr2", "https://"},
        {"adimg_en1", self + "/img/mobilead_en.png"},
        {"adimg_en2", "https://"},
        {"mkt_and", "market://details?id=com.plumwickgrove.gorgeleap"},
        {"siteurl", "https://play.google.com/store/apps/details?id=com.plumwickgrove.gorgeleap"},
        {"appodealbanner", "no"},
    };
    return r.dump();
}
}  // namespace

const char* usage() {
    return "usage: gorgeleap-devserver [--port N] [--settings FILE] [--settings-path PATH]\n"
           "                           [--house-ad FILE] [--pictures DIR] [--delay-ms N]\n"
           "Serves the remote settings, the house-ad record and pictures on 127.0.0.1.\n";
}

std::optional<Options> parseArgs(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not take it for the next option. Whatever
        // follows is accepted, even text that starts with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](int& out, int low, int high) {
            auto v = value();
            if (!v) return false;
            try {
                size_t used = 0;
                out = std::stoi(*v, &used);
                // stoi stops at the first character it cannot use: for "80x" it returns 80 with
                // used at 2, while the text has 3 characters. The throw lands in the catch below,
                // so trailing text, overflow and a number out of range share one message.
                if (used != v->size() || out < low || out > high) throw std::out_of_range(*v);
            } catch (const std::exception&) {
                error = a + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
                return false;
            }
            return true;
        };
        std::optional<std::string> v;
        if (a == "--port") {
            if (!number(o.port, 0, 65535)) return std::nullopt;
        } else if (a == "--delay-ms") {
            if (!number(o.delayMs, 0, 600000)) return std::nullopt;
        } else if (a == "--settings" || a == "--settings-path" || a == "--house-ad" || a == "--pictures") {
            if (!(v = value())) return std::nullopt;
            if (a == "--settings") o.settingsFile = *v;
            else if (a == "--settings-path") o.settingsPath = *v;
            else if (a == "--house-ad") o.houseAdFile = *v;
            else o.picturesDir = *v;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.settingsPath.empty() || o.settingsPath[0] != '/') {
        error = "--settings-path must start with '/'";
        return std::nullopt;
    }
    return o;
}

std::optional<std::string> settingsDocument(const std::string& fileText) {
    // The false turns exceptions off, so bad JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(fileText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    // A "configs" that is not an object counts as an ordinary setting: {"configs":1} is wrapped
    // into {"configs":{"configs":1}}.
    if (doc.contains("configs") && doc["configs"].is_object()) return doc.dump();
    return nlohmann::json{{"configs", doc}}.dump();
}

void configure(httplib::Server& server, const Options& o, std::function<void(const std::string&)> log) {
    // Sleeps in the thread that answers the request; httplib serves connections from a pool, so
    // one waiting answer does not hold up the accept loop.
    auto pause = [delay = o.delayMs] {
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    };
    server.Post(o.settingsPath, [o, pause](const httplib::Request&, httplib::Response& res) {
        pause();
        std::string text = R"({"configs":{}})";
        if (!o.settingsFile.empty()) {
            auto file = readAll(o.settingsFile);
            auto doc = file ? settingsDocument(*file) : std::nullopt;
            if (!doc) {
                res.status = 500;
                res.set_content("{\"error\":\"cannot read the settings file\"}", "application/json");
                return;
            }
            text = *doc;
        }
        res.set_content(text, "application/json");
    });
    server.Post("/KettleApi/directadinfo", [o, pause](const httplib::Request& req, httplib::Response& res) {
        pause();
        std::string host = req.get_header_value("Host");
        // A request may come without a Host header. The port is the bound one even when 0 was
        // asked for, as main stores it before calling configure.
        if (host.empty()) host = "127.0.0.1:" + std::to_string(o.port);
        if (o.houseAdFile.empty()) return res.set_content(builtInHouseAd(host), "application/json; charset=utf-8");
        auto file = readAll(o.houseAdFile);
        if (!file) {
            res.status = 500;
            return res.set_content("{\"error\":\"cannot read the house-ad file\"}", "application/json");
        }
        // Sent byte for byte with no JSON check, unlike the settings file.
        res.set_content(*file, "application/json; charset=utf-8");
    });
    // httplib refuses paths that leave the folder.
    if (!o.picturesDir.empty()) server.set_mount_point("/img", o.picturesDir);
    server.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
        log(req.method + " " + req.path + " " + std::to_string(res.status) + " " + std::to_string(res.body.size()) + " bytes");
    });
}

}  // namespace gorge::devserver
